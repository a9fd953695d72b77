#pragma once
#include "model/TextOut.h"

// The instrument's vocabulary lists and numeric value scales. Each maps a value to a text
// and never fails: a value a list does not name gives that list's fallback, usually an
// empty text.

namespace valuetext
{
// Writers behind the texts below; the value-text dispatch uses these so that a whole text
// is built in one buffer.
void writeZoneMidiDestination (TextOut&, int v);
void writeControlSource (TextOut&, int v);
void writeAutoAB (TextOut&, int v);
void writeRiffArpZone (TextOut&, int v);
void writeArpVelocity (TextOut&, int v);
void writeArpReset (TextOut&, int v);
void writeArpOrder (TextOut&, int v);
void writeArpLatch (TextOut&, int v);
void writeArpRhythm (TextOut&, int v);
void writeClockSource (TextOut&, int v);
void writeAllOrCount (TextOut&, int v);
void writeTriggerMode (TextOut&, int v);
void writeRiffSource (TextOut&, int v);
void writeMidiController (TextOut&, int v);
void writeVelocitySplit (TextOut&, int v);
void writeVelocityCurve (TextOut&, int v);
void writeBankSelectMode (TextOut&, int v);
void writeLocalMidi (TextOut&, int v);
void writeZoneSource (TextOut&, int v);
void writeZoneStatus (TextOut&, int v);
void writeMidiRouting (TextOut&, int v);
void writeNoteLetter (TextOut&, int v);
void writeTimeValue (TextOut&, int v);
void writeRatioValue (TextOut&, int v);
void writeFrequencyValue (TextOut&, int v);
void writeMilliseconds (TextOut&, int v);
void writeFineMilliseconds (TextOut&, int v);
void writeHalfDbLevel (TextOut&, int v);
void writeKeysPerSecond (TextOut&, int v);
void writeCents (TextOut&, int v);
} // namespace valuetext

juce::String zoneMidiDestinationText (int value);  // zone MIDI destination ("1 L+M", "Any M" ...)
juce::String controlSourceText (int value);        // control sources ("Mod Wheel", "MIDI 3" ...)
juce::String autoABText (int value);               // "Auto", "A", "B"
juce::String riffArpZoneText (int value);          // riff and arpeggiator zones
juce::String arpVelocityText (int value);
juce::String arpResetText (int value);
juce::String arpOrderText (int value);
juce::String arpLatchText (int value);
juce::String arpRhythmText (int value);
juce::String clockSourceText (int value);
juce::String allOrCountText (int value);
juce::String triggerModeText (int value);
juce::String riffSourceText (int value);
juce::String midiControllerText (int value);       // MIDI controllers and the instrument's own functions
juce::String velocitySplitText (int value);
juce::String velocityCurveText (int value);
juce::String bankSelectModeText (int value);
juce::String localMidiText (int value);
juce::String zoneSourceText (int value);
juce::String zoneStatusText (int value);
juce::String midiRoutingText (int value);
juce::String noteLetterText (int value);           // "C " ... "B ", with a trailing blank
juce::String timeValueText (int value);            // seconds, no unit
juce::String ratioValueText (int value);           // compressor ratio "2.5:1"
juce::String frequencyValueText (int value);       // "440 Hz"
juce::String millisecondsText (int value);         // "3000 mS"
juce::String fineMillisecondsText (int value);     // "0.5 mS"
juce::String halfDbLevelText (int value);          // "-47.5 dB"
juce::String keysPerSecondText (int value);        // "5.3 Key/s"
juce::String centsText (int value);                // "-5300 ct"
