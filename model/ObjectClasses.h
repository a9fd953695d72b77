#pragma once
#include "model/FxChainBank.h"
#include "model/InstrumentMessage.h"
#include "model/ObjectBankStore.h"
#include "model/MultiObject.h"
#include "model/ProgramEdit.h"

// The object classes of the instrument's kinds. Each is an invisible data holder; the bank
// kinds keep their objects in an ObjectBankStore. Component is already a MouseListener, so
// the classes take that role through it.

// A kind that holds nothing but its store and a received-data block that stays empty.
class ObjStoreClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    ObjectBankStore store;
    juce::MemoryBlock receivedData;
};

class ObjKeyMapClass : public ObjStoreClass {};
class ObjArpClass : public ObjStoreClass {};
class ObjPatIntClass : public ObjStoreClass {};
class ObjPatShiftClass : public ObjStoreClass {};
class ObjPatVelClass : public ObjStoreClass {};
class ObjAlgClass : public ObjStoreClass {};
class ObjSampleClass : public ObjStoreClass {};
class ObjSongClass : public ObjStoreClass {};

// The multi-information store; received multi-information dumps land in it.
class ObjMultiInfoClass : public ObjStoreClass, public ObjectDumpStore
{
public:
    // The record as text: bytes 0 and 128..255 left out, "@" (the line separator) as a blank.
    juce::String getInfoText (int n) const;

    bool holdsRecordSlot (int number) const override { return store.hasRecordSlot (number); }
    void replaceRecordBytes (int number, const juce::MemoryBlock& bytes) override { store.setRecord (number, bytes); }
};

// The program bank (type 138). Field readers of the program layout build on these.
class ObjProgramBankClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    // Program layout readers over record n; no byte is read outside the record, and a
    // record spanning fewer than 50 bytes reads as 0.
    bool hasProgram (int n) const;
    juce::String getProgramName (int n) const;
    juce::String getProgramTypeText (int n) const;          // "HX4" or "ZORV"
    int getCategory (int n) const;
    int getSubType (int n) const;
    void getProgramCommonBlock (int n, juce::MemoryBlock& block) const;   // exactly 133 bytes
    void getProgramHead (int n, juce::MemoryBlock& block) const;          // exactly 20 bytes
    // The virtual parameter table; a 32-layer program's table is taken from 10425.
    int getVptHeaderSize (int n) const;
    int getVptSize (int n) const;
    void getVptBlock (int n, juce::MemoryBlock& block) const;             // transfer form
    void getVptDataBlock (int n, juce::MemoryBlock& block) const;         // transfer form
    int getRecordOffset (int n) const;
    // Keeps a program the instrument sent outside a transfer, when program n is in the bank.
    void setReceivedBlock (const juce::MemoryBlock& block, int n);

    ObjectBankStore store;

    // The program most recently sent by the instrument outside a transfer; written on the
    // MIDI input thread, read on the message thread, so guarded by dataLock.
    juce::CriticalSection dataLock;
    juce::MemoryBlock lastReceivedBlock;
    int lastReceivedKind = 0;
    int lastReceivedNumber = 0;

private:
    juce::MemoryBlock readableRecord (int n, int count) const;

    // Reads program n's virtual parameter table, found by the bank accessors' rule.
    template <typename Read>
    auto readTable (int n, Read read) const
    {
        const auto record = readableRecord (n, -1);
        const SafeBytes bytes (record);
        return read (VptReader (bytes, vptTablePosition (bytes, true)));
    }
};

// The program loaded on one MIDI channel (one part): ObjProgramEditClass, model/ProgramEdit.h.

// The multi being edited: ObjMultiClass, model/MultiObject.h.

// The multi bank (type 155).
class ObjSetupBankClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    // A multi the instrument sent on its own; listeners take it on the message thread.
    void setPendingData (const juce::MemoryBlock& block, int number);
    juce::MemoryBlock getPendingData() const;
    // The block and its number, read together.
    juce::MemoryBlock getPendingData (int& number) const;
    int getPendingNumber() const;

    // Hands multi n of the bank (an empty block when absent) to the edited multi.
    void loadMultiInto (int n, ObjMultiClass& multi) const;

    ObjectBankStore store;

private:
    mutable juce::CriticalSection dataLock;
    juce::MemoryBlock lastReceivedBlock;
    int lastReceivedNumber = 0;
};

// The FX-chain bank (type 156): ObjFXChainClass, model/FxChainBank.h.

// The instrument's four master data blocks.
class ObjMasterClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    ObjMasterClass();

    // Block 1..4 becomes a copy of data; other numbers change nothing.
    void setBlock (int blockNumber, const juce::MemoryBlock& data);
    juce::MemoryBlock getBlock (int blockNumber) const;
    int getLastSetBlock() const;

    // The program of MIDI channel k (0..15): big-endian bytes 8k + 2, 8k + 3 of block 4.
    int getChannelProgram (int channel) const;

private:
    mutable juce::CriticalSection dataLock;
    juce::MemoryBlock blocks[4];
    int lastSetBlock = 0;
};
