/*
 * Owns the object classes of the instrument and their stores, builds them in a fixed order and
 * tears them down in reverse. Program, multi and FX chain stores are filled from a user bank or
 * the built-in factory bank, either indexed per container or indexed once and shared.
 * getStoreOfType maps an object type number to its store and feeds the object names handed out
 * through copyObjectName.
 */
#include "model/RN7Class.h"
#include "resources/FactoryBanks.h"

RN7Class::RN7Class()
{
    fifo = std::make_unique<FIFO_Class>();
    addChildComponent (fifo.get());
    // Object-dump replies that dispatchReply receives are passed on to this FIFO through the
    // ReplyStore interface.
    transferReplies = fifo.get();

    programBank = std::make_unique<ObjProgramBankClass>();
    addChildComponent (programBank.get());

    // One program edit per MIDI channel; getProgramEdit clamps its index to these 16.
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
    // The children are detached before the owned components are destroyed, so the parent never
    // holds pointers to deleted components.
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
        case otIntonationTable: return &intonationTables.store;
        case otSong:            return &songs.store;
        case otKeyMap:          return &keyMaps.store;
        case otProgram:         return &programBank->store;
        case otAlgorithm:       return &algorithms.store;
        case otMulti:           return &setupBank->store;
        case otFxChain:         return &fxChainBank->store;
        case otSample:          return &samples.store;
        case otMultiInfo:       return &multiInfo.store;
        case otShiftPattern:    return &shiftPatterns.store;
        case otVelocityPattern: return &velocityPatterns.store;
        case otArpeggiator:     return &arpeggiators.store;
        // otMultiSetup (151) and any unknown type have no store.
        default:  return nullptr;
    }
}

void RN7Class::loadFactoryBank (int objectType, const juce::MemoryBlock& userBank)
{
    const auto* bytes = static_cast<const juce::uint8*> (userBank.getData());
    // An empty block becomes an empty vector, which selects the factory bank.
    loadFactoryBank (objectType, std::vector<juce::uint8> (bytes, bytes + userBank.getSize()));
}

namespace
{
// The last number a bank of the type is indexed for; 0 for types without a bank file.
int lastBankNumber (int objectType) noexcept
{
    switch (objectType)
    {
        case otProgram:
        // FX chains index one number further than programs and multis.
        case otMulti:   return 8191;
        case otFxChain: return 8192;
        default:        return 0;
    }
}
} // namespace

ObjectBankStore::SharedBank RN7Class::indexBankForSharing (int objectType, std::vector<juce::uint8>&& userBank)
{
    const int lastNumber = lastBankNumber (objectType);
    // Only the three bank kinds get a shared bank; every other type gives nullptr before any bytes
    // are read.
    if (lastNumber == 0)
        return nullptr;
    if (! userBank.empty())
        return ObjectBankStore::indexShared (objectType, std::move (userBank), lastNumber);
    const auto factory = factoryBankData (objectType);
    // The factory bytes are indexed in place rather than copied into the bank.
    return ObjectBankStore::indexSharedView (objectType, factory.data, factory.size, lastNumber);
}

void RN7Class::useSharedBank (int objectType, ObjectBankStore::SharedBank bank)
{
    // A null bank or a type without a bank file leaves the store as it is.
    if (lastBankNumber (objectType) != 0 && bank != nullptr)
        if (auto* store = getStoreOfType (objectType))
            store->useSharedBank (std::move (bank));
}

void RN7Class::loadFactoryBank (int objectType, std::vector<juce::uint8>&& userBank)
{
    ObjectBankStore* target = nullptr;
    const int lastNumber = lastBankNumber (objectType);

    switch (objectType)
    {
        case otProgram: target = &programBank->store; break;
        case otMulti:   target = &setupBank->store;   break;
        case otFxChain: target = &fxChainBank->store; break;
        // Types other than the three bank kinds return here and leave every store unchanged.
        default:        return;
    }

    // A user bank file is used as it stands: indexing finds what tags it can.
    if (! userBank.empty())
    {
        target->indexBank (objectType, std::move (userBank), lastNumber);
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
    // The name is cut at capacity and no terminating zero is written, so the caller uses the
    // returned count as its length.
    const int count = juce::jmin (capacity, name.length());
    for (int i = 0; i < count; ++i)
        dest[i] = (char) name[i];
    return count;
}
