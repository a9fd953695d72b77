#pragma once
#include "model/ObjectBankStore.h"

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

class ObjMultiInfoClass : public ObjStoreClass
{
public:
    // The record as text: bytes 0 and 128..255 left out, "@" (the line separator) as a blank.
    juce::String getInfoText (int n) const;
};

// The program bank (type 138). Field readers of the program layout build on these.
class ObjProgramBankClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    juce::uint8 getByte (int n, int offset) const       { return store.getRecordByte (n, offset); }
    juce::int8 getSignedByte (int n, int offset) const  { return (juce::int8) store.getRecordByte (n, offset); }
    int getLayerCount (int n) const                     { return getSignedByte (n, 60); }
    bool isOrganProgram (int n) const                   { return store.getRecordByte (n, 157) == 'x'; }

    ObjectBankStore store;

    // The program most recently sent by the instrument outside a transfer; written on the
    // MIDI input thread, read on the message thread, so guarded by dataLock.
    juce::CriticalSection dataLock;
    juce::MemoryBlock lastReceivedBlock;
    int lastReceivedKind = 0;
    int lastReceivedNumber = 0;
};

// The program loaded on one MIDI channel (one part).
class ObjProgramEditClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    void setData (const juce::MemoryBlock& block);
    juce::MemoryBlock getData() const;

    mutable juce::CriticalSection dataLock;
    juce::MemoryBlock programBytes;
};

// The multi being edited.
class ObjMultiClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    void setData (const juce::MemoryBlock& block);
    juce::MemoryBlock getData() const;

    mutable juce::CriticalSection dataLock;
    juce::MemoryBlock multiBytes;
};

// The multi bank (type 155).
class ObjSetupBankClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    // A multi the instrument sent on its own; listeners take it on the message thread.
    void setPendingData (const juce::MemoryBlock& block, int number);
    juce::MemoryBlock getPendingData() const;
    int getPendingNumber() const;

    // Hands multi n of the bank (an empty block when absent) to the edited multi.
    void loadMultiInto (int n, ObjMultiClass& multi) const;

    ObjectBankStore store;

private:
    mutable juce::CriticalSection dataLock;
    juce::MemoryBlock lastReceivedBlock;
    int lastReceivedNumber = 0;
};

// The FX-chain bank (type 156).
class ObjFXChainClass : public ObjStoreClass {};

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
