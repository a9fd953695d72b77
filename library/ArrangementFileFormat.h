#pragma once
#include <juce_core/juce_core.h>

// The bank file (".fxb") of all 64 arrangements and the preset file (".fxp") of one, in the
// published opaque-chunk layout of plug-in bank and program files: a big-endian header
// ('CcnK', then 'FBCh' or 'FPCh'), then one chunk that carries the processor's own state
// blob. Other hosts and tools read these files, so the writers put every byte where the
// layout has it; the readers look for the chunk's header instead of trusting the file's,
// so that the chunk loads wherever a host or tool put it, and only a chunk of this plug-in
// is taken.
namespace ArrangementFileFormat
{
constexpr int kRecordSize = 300;
constexpr int kNumRecords = 64;
constexpr int kBankRecordBytes = kRecordSize * kNumRecords;

constexpr int kBankFileSize = 19387;
constexpr int kBankChunkOffset = 160;
constexpr int kBankChunkHeader = 27;                                 // marker and version text
constexpr int kBankChunkSize = kBankChunkHeader + kBankRecordBytes;  // 19227
constexpr int kBankScanLength = 200;

constexpr int kPresetFileSize = 389;
constexpr int kPresetNameOffset = 28;
constexpr int kPresetNameBytes = 23;
constexpr int kPresetChunkOffset = 60;
constexpr int kPresetChunkHeader = 29;
constexpr int kProgramChunkSize = kPresetChunkHeader + kRecordSize;  // 329
constexpr int kPresetScanLength = 300;
constexpr int kPresetMinimumFileSize = 300;

// The processor's chunk texts, and those the written files carry (same length, same first
// and last letter, so the marker search takes them for each other). Either, followed by the
// version text, starts a chunk of this plug-in.
constexpr const char* bankMarker = "T73xx_Plugin_Bank";
constexpr const char* programMarker = "T73xxPluginSettings";
constexpr const char* bankFileMarker = "T7520_Plugin_Bank";
constexpr const char* presetFileMarker = "T7520PluginSettings";
constexpr const char* chunkVersion = "Version100";

// The first start position below scanLength whose whole span lies in the data and whose
// first and last bytes equal the marker's (the bytes between are not compared); -1 when
// there is none or the marker is shorter than 2 characters.
int findMarker (const juce::String& marker, const juce::MemoryBlock& data, int scanLength);

// Fresh copies of the templates every written file starts from.
juce::MemoryBlock makeBankTemplate();
juce::MemoryBlock makePresetTemplate();

// A bank file carrying the records of a bank chunk (the processor's bank state: header,
// then 64 records); empty when the chunk does not hold all 64 records.
juce::MemoryBlock buildBankFile (const juce::MemoryBlock& bankChunk);
// A preset file of one 300-byte record; its first 23 bytes (the name) also go into the
// header's program-name field.
juce::MemoryBlock buildPresetFile (const juce::MemoryBlock& record);

// The 19,227-byte bank chunk of a bank file, or an empty block when no chunk header of this
// plug-in (a bank marker and the version text) starts within its first 200 bytes or the
// file ends before the chunk does.
juce::MemoryBlock extractBankChunk (const juce::MemoryBlock& file);
// The 300-byte record of a preset file, or an empty block when the file is shorter than 300
// bytes, no chunk header of this plug-in (a program marker and the version text) starts
// within its first 300 bytes or the file ends before the record does.
juce::MemoryBlock extractPresetRecord (const juce::MemoryBlock& file);

// How many leading bytes of a file the readers look at: nothing beyond them can matter.
constexpr int kBankBytesRead = kBankScanLength - 1 + kBankChunkSize;
constexpr int kPresetBytesRead = kPresetScanLength - 1 + kProgramChunkSize;

// An arrangement's name made fit to propose as a file name: no control characters, none of
// the characters file systems refuse, no blanks or dots at the ends; "Untitled" when
// nothing is left.
juce::String fileNameFor (const juce::String& name);
} // namespace ArrangementFileFormat
