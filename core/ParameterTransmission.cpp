#include "core/MidiCntrState.h"
#include "model/PartControlTables.h"
#include "model/ProgramLayout.h"

bool remoteAddressOfChannelParameter (int k, int& a, int& b, int& c, int& d, int& e) noexcept
{
    struct Address { int k, c, d, e; };
    // a = 1 and b = 0 for every per-channel parameter.
    static constexpr Address table[] = {
        { 0, 5, 0, 1 },   // insert FX chain
        { 1, 5, 0, 0 },   // Insert Out
        { 3, 5, 1, 1 },   // AUX 1 FX chain
        { 4, 5, 0, 2 },   // Aux 1 Level
        { 6, 5, 2, 1 },   // AUX 2 FX chain
        { 7, 5, 0, 3 },   // Aux 2 Level
        { 9, 1, 0, 22 },  // Pan
        { 10, 1, 0, 20 }, // Level
    };
    for (const auto& row : table)
        if (row.k == k)
        {
            a = 1;
            b = 0;
            c = row.c;
            d = row.d;
            e = row.e;
            return true;
        }
    return false;
}

namespace
{
constexpr int kPanParameter = 9;
constexpr bool sendsNothing (int k) noexcept { return k == 2 || k == 5 || k == 8; }

// The playing mode's block goes out on MIDI channel 16.
constexpr int kPlayingModeChannel = 15;
constexpr int kPlayingModeAddress[5] = { 12, 0, 0, 0, 11 };
} // namespace

//==============================================================================
RemoteControlBlock MidiCntrState::buildRemoteControlBlock (int channel, int a, int b, int c, int d, int e, int value)
{
    const RemoteControlBlock block { channel, a, b, c, d, e, value };
    const int remembered[6] = { channel, a, b, c, d, e };
    for (size_t i = 0; i < 6; ++i)
        lastRemoteBlock[i].store (remembered[i], std::memory_order_relaxed);
    return block;
}

std::array<int, 6> MidiCntrState::getLastRemoteBlock() const noexcept
{
    std::array<int, 6> block {};
    for (size_t i = 0; i < 6; ++i)
        block[i] = lastRemoteBlock[i].load (std::memory_order_relaxed);
    return block;
}

ChannelMessageRun MidiCntrState::buildParameterRemoteBlock (int channel, int index, int value)
{
    ChannelMessageRun run;
    int a, b, c, d, e;
    if (parameterMap.getDisplayKind (index) == dkChannel
        && remoteAddressOfChannelParameter (parameterMap.getNumber (index), a, b, c, d, e))
        buildRemoteControlBlock (channel, a, b, c, d, e, value).appendTo (run);
    return run;
}

void MidiCntrState::sendRemoteControlBlock (int a, int channel, int b, int c, int d, int e, int value)
{
    auto* const ports = getPorts();
    ChannelMessageRun run;
    buildRemoteControlBlock (channel, a, b, c, d, e, value).appendTo (run);
    if (ports != nullptr)
        ports->sendChannelMessages (run.bytes, run.count);
}

void MidiCntrState::sendRemoteSelect (int channel, int e, int value)
{
    sendRemoteControlBlock (1, channel, 0, 0, 0, e, value);
}

void MidiCntrState::sendParameter (int index, int value, int latencyMs, double rate)
{
    auto* const ports = getPorts();
    juce::ignoreUnused (rate); // every message of a parameter send sits at the start of its block
    if (! juce::isPositiveAndBelow (index, parameterMap.size()))
        return;

    const auto& entry = parameterMap.entry (index);
    const int channel = entry.channel;
    const bool perChannel = entry.displayKind == dkChannel;

    // A program select starts the part afresh, with or without an output open: a load that
    // comes later keeps only the values the part is given after it (storeValue notes them).
    if (perChannel && entry.transmitKind == tkChannelProgram)
        noteProgramSelectQueued (channel);
    if (ports == nullptr)
        return;

    ChannelMessageRun run;
    if (perChannel && entry.number == kPanParameter)
        run.addController (channel, 10, juce::jmax (value + 63, 0));
    if (perChannel && sendsNothing (entry.number))
        return;

    switch (entry.transmitKind)
    {
        case tkRemote:
        case tkInsertChain:
        case tkAux1Chain:
        case tkAux2Chain:
        {
            const auto block = buildParameterRemoteBlock (channel, index, value);
            if (block.isEmpty())
                return;
            for (int m = 0; m < block.count; ++m)
                run.add (block.bytes[3 * m], block.bytes[3 * m + 1], block.bytes[3 * m + 2]);
            break;
        }
        case tkChannelProgram:
            ports->queueThrottled (channel, value / 128, value % 128);
            return;
        case tkMulti:
        {
            const juce::uint8 body[] = { 0x11, (juce::uint8) ((value / 128) & 0x7f), (juce::uint8) ((value % 128) & 0x7f) };
            ports->sendFramedSysex (body, sizeof (body));
            return;
        }
        case 4:
        case tkController:
            run.addController (channel, entry.instrumentParameter, value);
            break;
        case tkPlayingMode:
            if (value == 1 || value == 2)
                sendRemoteControlBlock (kPlayingModeAddress[0], kPlayingModeChannel, kPlayingModeAddress[1],
                                        kPlayingModeAddress[2], kPlayingModeAddress[3], kPlayingModeAddress[4], value);
            return;
        default:
            break;
    }

    if (! run.isEmpty())
        ports->sendChannelMessages (run.bytes, run.count, juce::jmax (0, latencyMs));
}

void MidiCntrState::sendParameterDelayed (int index, int value)
{
    sendParameter (index, value, getCurrentLatency(), getSampleRate());
}

//==============================================================================
void MidiCntrState::setParameterAndSend (int index, int value, bool queueHost, bool post)
{
    const int kind = parameterMap.getTransmitKind (index);
    if (kind == tkChannelProgram)
    {
        selectPartProgram (index, value, queueHost, post);
        return;
    }
    if (kind == tkInsertChain || kind == tkAux1Chain || kind == tkAux2Chain)
        setPartFxChain (value, kind, parameterMap.getChannel (index));

    if (queueHost)
        queueHostParameterUpdate (index, value);
    storeValue (index, value);
    if (post)
        postParameterChange (index, value);
}

void MidiCntrState::storeValue (int index, int value) noexcept
{
    // Counted as begun, noted and fenced before it is stored, counted as ended after: a load
    // of the part's program running meanwhile on another thread either finds the note or has
    // put the program's value in place before this store, and it sees that a store came
    // while it ran (storedDuring).
    const int group = storeGroupOf (index);
    // A store on the thread applying an arrangement or a state is its own (another thread
    // never sees its own id marked): counted apart, so that its watch does not take it for news.
    if (const auto applying = applyingThread.load (std::memory_order_relaxed);
        applying != nullptr && applying == juce::Thread::getCurrentThreadId())
        ownStores[(size_t) group].fetch_add (1, std::memory_order_relaxed);
    storesBegun[(size_t) group].fetch_add (1);
    if (juce::isPositiveAndBelow (index, parameterMap.size()))
    {
        const auto& entry = parameterMap.entry (index);
        if (entry.displayKind == dkChannel)
            notePartValueAfterSelect (entry.channel, entry.number, value);
        else if (entry.displayKind == dkController)
            notePartControllerAfterSelect (entry.channel, entry.number, value);
    }
    std::atomic_thread_fence (std::memory_order_seq_cst);
    parameterMap.setValue (index, value);
    storesEnded[(size_t) group].fetch_add (1);
}

int MidiCntrState::storeGroupOf (int index) const noexcept
{
    if (! juce::isPositiveAndBelow (index, parameterMap.size()))
        return kOtherValues;
    const auto& entry = parameterMap.entry (index);
    return entry.displayKind == dkChannel || entry.displayKind == dkController ? juce::jlimit (0, 15, (int) entry.channel) : kOtherValues;
}

MidiCntrState::StoreWatch MidiCntrState::watchStores (int group) const noexcept
{
    // The ends first: a store that has begun and not ended shows as one under way. One that
    // has ended is in the values read after this.
    StoreWatch watch;
    const auto g = (size_t) juce::jlimit (0, kOtherValues, group);
    const auto ended = storesEnded[g].load();
    watch.begun = storesBegun[g].load();
    watch.busy = watch.begun != ended;
    watch.own = ownStores[g].load (std::memory_order_relaxed);
    return watch;
}

bool MidiCntrState::storedDuring (int group, const StoreWatch& watch) const noexcept
{
    // After the watcher's own stores: a store of another that they overwrote has begun by
    // now (the fence pairs with storeValue's).
    std::atomic_thread_fence (std::memory_order_seq_cst);
    return watch.busy || storesBegun[(size_t) juce::jlimit (0, kOtherValues, group)].load() != watch.begun;
}

bool MidiCntrState::othersStoredDuring (int group, const StoreWatch& watch) const noexcept
{
    // The watcher's own stores, counted on its thread, are exact; every other store that has
    // begun by now (the fence pairs with storeValue's) is in the difference.
    std::atomic_thread_fence (std::memory_order_seq_cst);
    const auto g = (size_t) juce::jlimit (0, kOtherValues, group);
    const auto own = ownStores[g].load (std::memory_order_relaxed) - watch.own;
    return watch.busy || storesBegun[g].load() - watch.begun != own;
}

void MidiCntrState::selectPartProgram (int index, int value, bool queueHost, bool post)
{
    loadProgramIntoPart (value, parameterMap.getChannel (index));
    if (queueHost)
    {
        queueHostParameterUpdate (index + 3, value / 128);
        queueHostParameterUpdate (index + 4, value % 128);
    }
    if (post)
        postParameterChange (index, value);
}

void MidiCntrState::selectChannelProgram (int channel, int program)
{
    const int index = paramindex::channelParam (channel, paramindex::kProgram);
    const bool changed = program != parameterMap.getValue (index);
    selectPartProgram (index, program, changed, changed);
}

void MidiCntrState::loadPartProgram (int index, int program, bool queueHost)
{
    loadProgramIntoPart (program, parameterMap.getChannel (index));
    if (queueHost)
    {
        queueHostParameterUpdate (index + 3, program / 128);
        queueHostParameterUpdate (index + 4, program % 128);
    }
    else
    {
        postParameterChange (index, program);
    }
}

void MidiCntrState::setControllerParameter (int channel, int controller, int value)
{
    if (! juce::isPositiveAndBelow (channel, 16) || ! juce::isPositiveAndBelow (controller, 128))
        return;
    const int index = paramindex::controller (channel, controller);
    if (parameterMap.getValue (index) == value)
        return;
    queueHostParameterUpdate (index, value);
    storeValue (index, value);
    postParameterChange (index, value);
}

void MidiCntrState::announceMultiSelect (int multi, bool queueHost, bool post)
{
    if (queueHost)
    {
        queueHostParameterUpdate (paramindex::kMultiHigh, multi / 128);
        queueHostParameterUpdate (paramindex::kMultiLow, multi % 128);
    }
    if (post)
        postParameterChange (paramindex::kMulti, multi);
}

int MidiCntrState::partValueOrOne (int index) const
{
    if (index < 0 || index >= parameterMap.getNumValues())
        return 1;
    const int value = parameterMap.getValue (index);
    return value > 0 ? value : 1;
}

//==============================================================================
void MidiCntrState::loadProgramBytesIntoPart (int part, int program)
{
    if (! juce::isPositiveAndBelow (part, 16) || program < 1)
        return;
    // A program the store lacks leaves the part without one, whatever it played before: the
    // same arrangement then gives the same parts in every instance.
    const auto& store = rn7.programBank->store;
    rn7.getProgramEdit (part).setData (store.isRecordPresent (program) ? store.getRecord (program) : juce::MemoryBlock());
}

void MidiCntrState::loadMultiIntoEdit (int multi)
{
    if (multi > 0)
        rn7.setupBank->loadMultiInto (multi, *rn7.editedMulti);
}

int MidiCntrState::getPartProgramNumber (int part) const
{
    if (! juce::isPositiveAndBelow (part, 16))
        return -1;
    const juce::ScopedLock sl (getPartLock (part));
    return currentProgramOfPart[part];
}

void MidiCntrState::reloadProgramIntoPart (int program, int part)
{
    loadPart (program, part, PartLoad::again);
}

void MidiCntrState::loadProgramIntoPart (int program, int part)
{
    loadPart (program, part, PartLoad::ifOther);
}

void MidiCntrState::queuePartProgramLoad (int part, int program)
{
    if (! juce::isPositiveAndBelow (part, 16) || program < 1)
        return;
    partChoices[(size_t) part].pendingProgram.store (program);
    events.requestHostDelivery();
}

bool MidiCntrState::hasPendingPartPrograms() const noexcept
{
    for (const auto& choice : partChoices)
        if (choice.pendingProgram.load() != 0)
            return true;
    return false;
}

namespace
{
// The per-channel values a program load sets (entry numbers within the channel's 16).
constexpr bool isSetByProgramLoad (int k) noexcept { return k >= 0 && k <= 10 && k != 2; }
} // namespace

void MidiCntrState::loadPendingPartPrograms()
{
    for (int part = 0; part < 16; ++part)
    {
        auto& choice = partChoices[(size_t) part];
        if (choice.pendingProgram.load() == 0)
            continue;
        // Counted as under way before the choice is taken: whoever then finds no choice finds
        // the load until its values are in place (isAwaitingPartLoad).
        choice.loadsUnderWay.fetch_add (1);
        if (const int program = choice.pendingProgram.exchange (0); program > 0)
            loadPart (program, part, PartLoad::chosenBefore);
        choice.loadsUnderWay.fetch_sub (1);
    }
}

bool MidiCntrState::isAwaitingPartLoad (int index) const noexcept
{
    if (! juce::isPositiveAndBelow (index, parameterMap.size()))
        return false;
    const auto& entry = parameterMap.entry (index);
    const bool setByLoad = (entry.displayKind == dkChannel && isSetByProgramLoad (entry.number))
                        || entry.displayKind == dkController;
    if (! setByLoad || ! juce::isPositiveAndBelow ((int) entry.channel, 16))
        return false;
    // The choice before the count: a load counts itself before it takes the choice.
    const auto& choice = partChoices[(size_t) entry.channel];
    return choice.pendingProgram.load() != 0 || choice.loadsUnderWay.load() != 0;
}

void MidiCntrState::discardPendingPartPrograms() noexcept
{
    for (auto& choice : partChoices)
        choice.pendingProgram.store (0);
}

void MidiCntrState::notePartValueAfterSelect (int part, int k, int value) noexcept
{
    if (! juce::isPositiveAndBelow (part, 16) || ! isSetByProgramLoad (k))
        return;
    auto& choice = partChoices[(size_t) part];
    // The value first, then its mark: whoever sees the mark finds the value. The fence pairs
    // with the load's (loadPart): the load sees the mark, or the caller's store of the value
    // comes after the load's store of the program's.
    choice.sentValues[(size_t) k].store (value);
    choice.sentSinceSelect.fetch_or (1u << k);
    std::atomic_thread_fence (std::memory_order_seq_cst);
}

void MidiCntrState::notePartControllerAfterSelect (int part, int controller, int value) noexcept
{
    if (! juce::isPositiveAndBelow (part, 16) || ! juce::isPositiveAndBelow (controller, 128))
        return;
    auto& choice = partChoices[(size_t) part];
    // As for the part's own values: the value, its mark, and the fence the load pairs with.
    choice.controllerValues[(size_t) controller].store (value);
    choice.controllersSinceSelect[(size_t) controller / 32].fetch_or (1u << (controller % 32));
    std::atomic_thread_fence (std::memory_order_seq_cst);
}

void MidiCntrState::PartChoice::forgetValuesGiven() noexcept
{
    sentSinceSelect.store (0);
    for (auto& word : controllersSinceSelect)
        word.store (0);
}

void MidiCntrState::noteProgramSelectQueued (int part) noexcept
{
    if (juce::isPositiveAndBelow (part, 16))
        partChoices[(size_t) part].forgetValuesGiven();
}

void MidiCntrState::heldSelectSent (int part)
{
    // The instrument has just loaded the program again and so put its own values back: what
    // the part was sent after choosing it goes again, after the select.
    if (! juce::isPositiveAndBelow (part, 16))
        return;
    auto& choice = partChoices[(size_t) part];
    const auto sent = choice.sentSinceSelect.load();
    for (int k = 0; k < 16; ++k)
        if ((sent & (1u << k)) != 0)
            sendParameterDelayed (paramindex::channelParam (part, k), choice.sentValues[(size_t) k].load());
    // The program's own controller values came back with it too.
    for (int cc = 0; cc < 128; ++cc)
        if ((choice.controllersSinceSelect[(size_t) cc / 32].load() & (1u << (cc % 32))) != 0)
            sendParameterDelayed (paramindex::controller (part, cc), choice.controllerValues[(size_t) cc].load());
}

void MidiCntrState::loadPart (int program, int part, PartLoad how)
{
    if (! juce::isPositiveAndBelow (part, 16) || program < 1)
        return;
    auto& choice = partChoices[(size_t) part];

    // The input thread (program changes from the instrument) and the message thread both
    // load programs: the whole load is one step for every reader holding the part's guard.
    const juce::ScopedLock sl (getPartLock (part));
    if (how != PartLoad::chosenBefore)
    {
        // Chosen now: a load still waiting was chosen earlier, and what the part was sent
        // belongs to the program it played before.
        choice.pendingProgram.store (0);
        choice.forgetValuesGiven();
    }
    if (how == PartLoad::ifOther && currentProgramOfPart[part] == program)
        return;
    currentProgramOfPart.set (part, program);

    // The part's values and names as they were, for the host to hear those the load changes.
    const auto before = takePartSnapshot (part);

    // A program the store lacks leaves the part without one.
    loadProgramBytesIntoPart (part, program);

    const auto bytes = rn7.getProgramEdit (part).getData();
    const SafeBytes p (bytes);
    const auto set = [this, part] (int k, int value) { parameterMap.setValue (paramindex::channelParam (part, k), value); };

    // A program too short to hold the part's values keeps the values it had.
    if (p.getSize() > ProgramLayout::commonBlockStart + 29)
    {
        set (0, p.u16 (109));
        set (1, p.u8 (108) & 1);
        set (3, p.u16 (121));
        set (4, p.u8 (111) & 0x7f);
        set (5, (p.u8 (111) >> 7) & 1);
        set (6, p.u16 (133));
        set (7, p.u8 (112) & 0x7f);
        set (8, (p.u8 (112) >> 7) & 1);
        set (9, p.s8 (83));
        set (10, p.s8 (80));
    }
    set (paramindex::kProgram, program);
    set (paramindex::kProgramHigh, program / 128);
    set (paramindex::kProgramLow, program & 0x7f);

    // What the part was given after its program was chosen stays: the instrument had the
    // select first and those values after it. The mark is read after the program's values
    // are in place (the fence pairs with notePartValueAfterSelect's), and every road notes a
    // value before it stores it (storeValue), so no later value is lost.
    std::atomic_thread_fence (std::memory_order_seq_cst);
    const auto sent = choice.sentSinceSelect.load();
    for (int k = 0; k < 16; ++k)
        if ((sent & (1u << k)) != 0)
            set (k, choice.sentValues[(size_t) k].load());

    rebuildTables (part, parameterMap.getValue (paramindex::channelParam (part, 0)),
                   parameterMap.getValue (paramindex::channelParam (part, 3)),
                   parameterMap.getValue (paramindex::channelParam (part, 6)));

    // The host shows what the part plays, whoever chose the program.
    if (how != PartLoad::quietly)
        tellHostPartChanges (part, before);
}

MidiCntrState::PartSnapshot MidiCntrState::takePartSnapshot (int part) const
{
    PartSnapshot snapshot;
    snapshot.watch = watchStores (part);
    for (int k = 0; k < 16; ++k)
        snapshot.channelValues[(size_t) k] = parameterMap.getValue (paramindex::channelParam (part, k));
    for (int cc = 0; cc < 128; ++cc)
        snapshot.controllerValues[(size_t) cc] = parameterMap.getValue (paramindex::controller (part, cc));
    snapshot.namesVersion = parameterMap.getControllerNamesVersion();
    return snapshot;
}

void MidiCntrState::tellHostPartChanges (int part, const PartSnapshot& before)
{
    // Every value the part's program or tables moved: its own 16 and its controllers. Where
    // another thread stored one of them meanwhile (the host, the instrument), what the host
    // heard last of them is not known: it hears every one.
    const bool all = storedDuring (part, before.watch);
    for (int k = 0; k < 16; ++k)
        if (all || parameterMap.getValue (paramindex::channelParam (part, k)) != before.channelValues[(size_t) k])
            events.queueHostTell (paramindex::channelParam (part, k));
    for (int cc = 0; cc < 128; ++cc)
        if (all || parameterMap.getValue (paramindex::controller (part, cc)) != before.controllerValues[(size_t) cc])
            events.queueHostTell (paramindex::controller (part, cc));
    // A VST3 host keeps the names it read until it is told that they changed; a VST2 host
    // reads them again itself.
    if (! quenda::kIsVst2Build && parameterMap.getControllerNamesVersion() != before.namesVersion)
    {
        events.getWaitingHostValues().markNames();
        events.requestHostDelivery();
    }
}

void MidiCntrState::setPartFxChain (int chain, int kind, int part)
{
    if (! juce::isPositiveAndBelow (part, 16))
        return;
    int chains[3] = { parameterMap.getValue (paramindex::channelParam (part, 0)),
                      parameterMap.getValue (paramindex::channelParam (part, 3)),
                      parameterMap.getValue (paramindex::channelParam (part, 6)) };
    switch (kind)
    {
        case tkInsertChain: chains[0] = chain; break;
        case tkAux1Chain:   chains[1] = chain; break;
        case tkAux2Chain:   chains[2] = chain; break;
        default:            return;
    }
    rebuildPartFxTables (part, chains[0], chains[1], chains[2]);
}

void MidiCntrState::rebuildPartFxTables (int part, int insertChain, int aux1Chain, int aux2Chain)
{
    if (! juce::isPositiveAndBelow (part, 16))
        return;
    const juce::ScopedLock sl (getPartLock (part));
    const auto before = takePartSnapshot (part);
    rebuildTables (part, insertChain, aux1Chain, aux2Chain);
    tellHostPartChanges (part, before);
}

void MidiCntrState::rebuildPartControllerLists (int part)
{
    if (! juce::isPositiveAndBelow (part, 16))
        return;
    const juce::ScopedLock sl (getPartLock (part));
    const auto before = takePartSnapshot (part);
    fillControllerLists (part);
    // The lists hold the program's values: what the part was given after the select stays.
    keepControllersGivenAfterSelect (part);
    tellHostPartChanges (part, before);
}

void MidiCntrState::rebuildTables (int part, int insertChain, int aux1Chain, int aux2Chain)
{
    rebuildPartControlTables (rn7.getProgramEdit (part), *rn7.fxChainBank, insertChain, aux1Chain, aux2Chain);
    fillControllerLists (part);
    keepControllersGivenAfterSelect (part);
}

void MidiCntrState::keepControllersGivenAfterSelect (int part)
{
    // The tables' values are in place before the marks are read: the fence pairs with
    // notePartControllerAfterSelect's, so a controller stored meanwhile is either marked here
    // or stored after the tables' value (see loadPart).
    std::atomic_thread_fence (std::memory_order_seq_cst);
    auto& choice = partChoices[(size_t) part];
    for (int word = 0; word < 4; ++word)
    {
        const auto given = choice.controllersSinceSelect[(size_t) word].load();
        for (int bit = 0; bit < 32; ++bit)
            if ((given & (1u << bit)) != 0)
            {
                const int cc = 32 * word + bit;
                parameterMap.setValue (paramindex::controller (part, cc), choice.controllerValues[(size_t) cc].load());
            }
    }
}

void MidiCntrState::fillControllerLists (int part)
{
    channelLists.clearChannel (part);

    // Bank selects never enter a list.
    bool used[128] = {};
    used[0] = used[32] = true;
    bool listed[128] = {};

    auto& edit = rn7.getProgramEdit (part);
    const juce::ScopedLock tablesLock (edit.getLock());
    const auto& tables = edit.getControlTables();
    for (int j = 0; j < tables.getEntryCount(); ++j)
    {
        const int controller = tables.getMidiController (j);
        if (! juce::isPositiveAndBelow (controller, 128) || used[controller])
            continue;
        const int kind = tables.getSubSystem (j);
        if (ChannelListBuffers::slotOfKind (kind) < 0)
            continue;
        if (channelLists.append (kind, part, controller, tables.getEntryName (j), tables.getEntryValue (j), parameterMap))
            used[controller] = listed[controller] = true;
    }
    // The part's controllers are its program's: one the program does not list has no name
    // and the value a new instance starts with, whatever the part played before. So the same
    // programs give the same names and values however the parts came to play them.
    for (int cc = 0; cc < 128; ++cc)
        if (! listed[cc])
        {
            const int index = paramindex::controller (part, cc);
            parameterMap.setNameCode (index, {});
            parameterMap.setValue (index, 0);
        }
}
