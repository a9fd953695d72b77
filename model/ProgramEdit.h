#pragma once
#include "model/ProgramControlTables.h"
#include "model/VirtualParameterTable.h"
#include <juce_gui_basics/juce_gui_basics.h>

// The holder of a program's common part; it carries no data of its own.
class SubObjProgramCommClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    ~SubObjProgramCommClass() override = default;
};

// One layer of a program as the instrument sent it.
class SubObjLayerClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    ~SubObjLayerClass() override = default;
    void setData (const juce::MemoryBlock& block) { data.replaceAll (block.getData(), block.getSize()); }
    juce::MemoryBlock getData() const { return data; }

private:
    juce::MemoryBlock data;
};

// The program loaded on one MIDI channel (part). Its bytes follow the program record
// layout with the virtual parameter table at 250 + 318 x layers. The MIDI input thread
// writes replies into it while the pages read it, so every access takes the object's lock;
// the control tables share that lock.
class ObjProgramEditClass : public juce::Component, public juce::ChangeBroadcaster
{
public:
    // Change codes announced after an update (a layer index for setLayerData).
    enum ChangeCode : juce::int16
    {
        secondBlockCode = 33,
        updatedCode = 35,
        thirdBlockCode = 36
    };

    ObjProgramEditClass();
    ~ObjProgramEditClass() override;

    // Program bytes, replaced whole when a program is loaded into the part (no announcement).
    void setData (const juce::MemoryBlock& block);
    juce::MemoryBlock getData() const;
    size_t getDataSize() const;
    // Changes with every write to the program's bytes or rebuild of its control tables, so
    // that a reader can keep what it made of them until then.
    juce::uint32 getRevision() const;

    juce::String getProgramName() const;
    int getCategory() const;
    int getSubType() const;
    // Bytes 25..157, zero at or beyond the end of the program.
    juce::MemoryBlock getProgramCommonBlock() const;
    void copyProgramCommonBlock (juce::MemoryBlock& block) const { block = getProgramCommonBlock(); }

    // Updates that are announced with a change code and a change message.
    void setLayerData (const juce::MemoryBlock& block, int layer);
    void setSecondBlock (const juce::MemoryBlock& block);
    void setThirdBlock (const juce::MemoryBlock& block);
    void markUpdated();
    // The change codes since the last call, emptying the list.
    juce::Array<juce::int16> takeChangeCodes();
    juce::MemoryBlock getSecondBlock() const;
    juce::MemoryBlock takeSecondBlock();
    juce::MemoryBlock getThirdBlock() const;
    int getNumLayerHolders() const;

    void setProgramByte (int pos, int value);
    int getProgramByte (int pos) const;

    // Packed fields of the part's channel parameters.
    int getAux1Level() const;
    int getAux2Level() const;
    int getAux1Out() const;
    int getAux2Out() const;
    void setAux1Level (int value);
    void setAux2Level (int value);
    void setAux1Out (int flag);
    void setAux2Out (int flag);
    void setByte61Bit (int bit, int flag);
    void setByte108Bit (int bit, int flag);

    // Virtual parameter table (none of the writers announces a change).
    int getVptHeaderSize() const;
    int getVptSize() const;
    int getVptEntryWord (int off) const;
    int getVptEntryCount() const { return getVptEntryWord (2); }
    int getVptByte (int off) const;
    void setVptEntryWord (int off, int value);
    int getVptEntryOffset (int entry) const;
    int getVptEntryLength (int entry) const;
    void setVptEntryLength (int entry, int length);
    juce::String getVptEntryDescription (int entry) const;
    void setVptEntryDescription (int entry, const juce::String& text);
    int getVptDataWordCount() const;
    void setVptEntryValue (int off, int value);
    void setVptDataValue (int entry, int value) { setVptEntryValue (4 * entry + 6, value); }
    void setVptDataCc (int entry, int controller) { setVptEntryValue (4 * entry + 7, controller); }
    // The header and the data block as they stand in the program bytes (for the control tables).
    juce::MemoryBlock getVptHeaderBytes() const;
    juce::MemoryBlock getVptDataBytes() const;

    // The part's control tables; read and rebuild them under getLock().
    ProgramControlTables& getControlTables() { return *controlTables; }
    const ProgramControlTables& getControlTables() const { return *controlTables; }
    const juce::CriticalSection& getLock() const { return lock; }

private:
    VptReader tableReader() const;
    void announce (int code);
    // Replaces byte pos (when the program has it) by change (the byte as it is).
    void updateProgramByte (int pos, const std::function<int (int)>& change);

    std::unique_ptr<ProgramControlTables> controlTables;
    std::unique_ptr<SubObjProgramCommClass> commonHolder;
    juce::OwnedArray<SubObjLayerClass> layerHolders;
    juce::MemoryBlock thirdBlock;
    juce::Array<juce::int16> changeCodes;
    juce::MemoryBlock secondBlock;
    juce::MemoryBlock programBytes;
    juce::uint32 revision = 0;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjProgramEditClass)
};
