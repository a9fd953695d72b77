#pragma once
#include "model/FIFO_Class.h"
#include "model/SendSpools.h"
#include "model/ObjectBankStore.h"
#include "model/ObjectClasses.h"
#include "model/ObjectVocabulary.h"
#include "model/ReplyStore.h"
#include "model/ValueMenu.h"
#include "model/ValueTexts.h"

// The instrument object container: one object class per kind with its store, the sixteen
// program copies of the parts, the edited multi, the master data and the transfer state.
class RN7Class : public juce::Component, public juce::ChangeBroadcaster, private ObjectNameSource
{
public:
    RN7Class();
    ~RN7Class() override;

    // Fills the store of type 138 (programs), 155 (multis) or 156 (FX chains) from the
    // user's bank of that kind (the bytes of its file), or from the factory bank when the
    // user has none (an empty block).
    void loadFactoryBank (int objectType, const juce::MemoryBlock& userBank);
    void loadFactoryBank (int objectType, std::vector<juce::uint8>&& userBank);
    // The same bank indexed once for any number of containers to read (ObjectBankStore's
    // shared banks): the user's bank, or the factory bank, read in place, when it is empty.
    // nullptr for types other than 138, 155 and 156.
    static ObjectBankStore::SharedBank indexBankForSharing (int objectType, std::vector<juce::uint8>&& userBank);
    // Has the store of the bank's type read it; a store that is written then takes a copy.
    void useSharedBank (int objectType, ObjectBankStore::SharedBank bank);

    // The single entry point for value texts, and the value menu built from them (shown by
    // the pages through their asynchronous seam); object numbers are named from the stores.
    juce::String getValueText (ValueTextCode code, int value) const { return valueText (code, value, this); }
    juce::PopupMenu valueMenu (ValueTextCode code, int minimum, int maximum) const
    {
        return buildValueMenu (buildValueMenuItems (code, minimum, maximum, this));
    }

    // The store of a kind, or nullptr for a kind without one (151 and unknown types).
    ObjectBankStore* getStoreOfType (int objectType) noexcept;
    const ObjectBankStore* getStoreOfType (int objectType) const noexcept
    {
        return const_cast<RN7Class*> (this)->getStoreOfType (objectType);
    }

    ObjProgramEditClass& getProgramEdit (int channel) noexcept { return *programEdits[juce::jlimit (0, 15, channel)]; }

    // Files a reply the instrument sent outside a transfer (without its F0) into the programs,
    // multis, parts, master data or the transfer state's reply store. Called on the MIDI input
    // thread; a malformed or unknown reply changes nothing.
    void dispatchReply (const juce::MemoryBlock& reply);

    // Owned parts, in the order they are built.
    juce::OwnedArray<ObjProgramEditClass> programEdits;
    std::unique_ptr<FIFO_Class> fifo;
    std::unique_ptr<ObjProgramBankClass> programBank;
    int currentMultiNumber = 1;
    std::unique_ptr<ObjSetupBankClass> setupBank;
    std::unique_ptr<ObjMultiClass> editedMulti;
    std::unique_ptr<ObjFXChainClass> fxChainBank;
    std::unique_ptr<ObjMasterClass> master;

    // Kinds whose stores no one fills; they exist for the transfer code and the selectors.
    ObjKeyMapClass keyMaps;
    ObjArpClass arpeggiators;
    ObjPatIntClass intonationTables;
    ObjPatShiftClass shiftPatterns;
    ObjPatVelClass velocityPatterns;
    ObjAlgClass algorithms;
    ObjSampleClass samples;
    ObjSongClass songs;
    ObjMultiInfoClass multiInfo;
    SpoolClass spool;

private:
    void receiveProgramByNumber (const juce::MemoryBlock& reply, int number);
    void receiveMultiInfoByNumber (const juce::MemoryBlock& reply, int number);
    void receiveMasterData (const juce::MemoryBlock& reply, int b);
    void receivePartData (const juce::MemoryBlock& reply, int part, int b, int c);
    void receiveMultiData (const juce::MemoryBlock& reply, int b, int c);

    // Object-dump replies go here (the transfer state).
    ReplyStore* transferReplies = nullptr;

    int copyObjectName (int objectType, int number, char* dest, int capacity) const override;

    JUCE_DECLARE_NON_COPYABLE (RN7Class)
};
