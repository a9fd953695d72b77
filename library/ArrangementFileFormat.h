#pragma once
#include <juce_core/juce_core.h>
#include "core/HostStateFormat.h"

// The bank file (".fxb") of all 64 arrangements and the preset file (".fxp") of one, in the
// published opaque-chunk layout of plug-in bank and program files: a big-endian header
// ('CcnK', then 'FBCh' or 'FPCh'), then one chunk that carries the processor's own state
// blob. Other hosts and tools read these files, so the writers put every byte where the
// layout has it; the readers look for the chunk's header instead of trusting the file's,
// so that the chunk loads wherever a host or tool put it, and only a chunk of this plug-in
// is taken.
namespace ArrangementFileFormat
{
// The records and the chunks that carry them are the host state's (core/HostStateFormat.h):
// a file holds the chunk the processor's state holds.
using hoststate::kRecordSize;
using hoststate::kNumRecords;
using hoststate::BankChunk;
using hoststate::ProgramChunk;
constexpr const char* chunkVersion = hoststate::kVersion;

// ArrangementBankFile (".fxb"): the header, then a BankChunk at 160. The written files carry
// their chunk under another marker of the same length and the same first and last letter,
// so that the marker search takes either for the other; either, followed by the version
// text, starts a chunk of this plug-in.
struct ArrangementBankFile
{
    static constexpr int kSize = 19387;
    static constexpr int kChunkOffset = 160;
    static constexpr int kScanLength = 200;
    static constexpr const char* chunkMarker = "T7520_Plugin_Bank";
    // How many leading bytes of a file the reader looks at: nothing beyond them can matter.
    static constexpr int kBytesRead = kScanLength - 1 + BankChunk::kSize;
};

// ArrangementPresetFile (".fxp"): the header with the program name at 28, then a
// ProgramChunk at 60, under its own marker as in the bank file.
struct ArrangementPresetFile
{
    static constexpr int kSize = 389;
    static constexpr int kNameOffset = 28;
    static constexpr int kNameBytes = 23;
    static constexpr int kChunkOffset = 60;
    static constexpr int kScanLength = 300;
    static constexpr int kMinimumSize = 300;
    static constexpr const char* chunkMarker = "T7520PluginSettings";
    static constexpr int kBytesRead = kScanLength - 1 + ProgramChunk::kSize;
};

// The first start position below scanLength whose whole span lies in the data and whose
// first and last bytes equal the marker's (the bytes between are not compared); -1 when
// there is none or the marker is shorter than 2 characters.
int findMarker (const juce::String& marker, const juce::MemoryBlock& data, int scanLength);

// Fresh copies of BankFileTemplate and PresetFileTemplate, which every written file starts
// from.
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

// An arrangement's name made fit to propose as a file name: no control characters, none of
// the characters file systems refuse, no blanks or dots at the ends; "Untitled" when
// nothing is left.
juce::String fileNameFor (const juce::String& name);
} // namespace ArrangementFileFormat
