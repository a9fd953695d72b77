#include "model/RN7Class.h"
#include "core/UserBankFiles.h"
#include "resources/FactoryBanks.h"

RN7Class::RN7Class()
{
    fifo = std::make_unique<FIFO_Class>();
    addChildComponent (fifo.get());
    transferReplies = fifo.get();

    programBank = std::make_unique<ObjProgramBankClass>();
    addChildComponent (programBank.get());

    for (int channel = 0; channel < 16; ++channel)
        programEdits.add (new ObjProgramEditClass());

    setupBank = std::make_unique<ObjSetupBankClass>();
    addChildComponent (setupBank.get());
    editedMulti = std::make_unique<ObjMultiClass>();
    addChildComponent (editedMulti.get());
    fxChainBank = std::make_unique<ObjFXChainClass>();
    addChildComponent (fxChainBank.get());
    master = std::make_unique<ObjMasterClass>();
    addChildComponent (master.get());
}

RN7Class::~RN7Class()
{
    programEdits.clear();
    removeAllChildren();
    master.reset();
    fxChainBank.reset();
    editedMulti.reset();
    setupBank.reset();
    programBank.reset();
    fifo.reset();
}

ObjectBankStore* RN7Class::getStoreOfType (int objectType) noexcept
{
    switch (objectType)
    {
        case 103: return &intonationTables.store;
        case 112: return &songs.store;
        case 133: return &keyMaps.store;
        case 138: return &programBank->store;
        case 149: return &algorithms.store;
        case 155: return &setupBank->store;
        case 156: return &fxChainBank->store;
        case 158: return &samples.store;
        case 160: return &multiInfo.store;
        case 163: return &shiftPatterns.store;
        case 164: return &velocityPatterns.store;
        case 168: return &arpeggiators.store;
        default:  return nullptr;
    }
}

void RN7Class::loadFactoryBank (int objectType)
{
    juce::MemoryBlock userBank;
    ObjectBankStore* target = nullptr;
    int lastNumber = 8191;

    switch (objectType)
    {
        case 138: userBank = loadProgramBankFile(); target = &programBank->store; break;
        case 155: userBank = loadMultiBankFile();   target = &setupBank->store;   break;
        case 156: userBank = loadFxChainBankFile(); target = &fxChainBank->store; lastNumber = 8192; break;
        default:  return;
    }

    // A user bank file is used as it stands: indexing finds what tags it can.
    if (userBank.getSize() > 0)
    {
        target->indexBank (objectType, userBank, lastNumber);
        return;
    }

    const auto factory = factoryBankData (objectType);
    target->indexBank (objectType, factory.data, factory.size, lastNumber);
}

int RN7Class::copyObjectName (int objectType, int number, char* dest, int capacity) const
{
    const auto* store = getStoreOfType (objectType);
    if (store == nullptr || dest == nullptr || capacity <= 0)
        return 0;
    // Names are plain bytes below 128, so the text's characters are its bytes.
    const auto name = store->getRecordName (number);
    const int count = juce::jmin (capacity, name.length());
    for (int i = 0; i < count; ++i)
        dest[i] = (char) name[i];
    return count;
}
