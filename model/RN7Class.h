#pragma once
#include "core/FIFO_Class.h"
#include "core/SendSpools.h"
#include "model/ChannelListBuffers.h"
#include "model/ObjectBankStore.h"
#include "model/ObjectClasses.h"
#include "model/ObjectVocabulary.h"

// The instrument object container: one object class per kind with its store, the sixteen
// program copies of the parts, the edited multi, the master data and the transfer state.
class RN7Class : public juce::Component, public juce::ChangeBroadcaster
{
public:
    RN7Class();
    ~RN7Class() override;

    // Fills the store of type 138 (programs), 155 (multis) or 156 (FX chains) from the
    // user bank file of that kind, or from the factory bank when the file is absent or empty.
    void loadFactoryBank (int objectType);

    // The store of a kind, or nullptr for a kind without one (151 and unknown types).
    ObjectBankStore* getStoreOfType (int objectType) noexcept;

    ObjProgramEditClass& getProgramEdit (int channel) noexcept { return *programEdits[juce::jlimit (0, 15, channel)]; }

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
    JUCE_DECLARE_NON_COPYABLE (RN7Class)
};
