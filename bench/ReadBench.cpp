// The read sequencer's share of a transfer from the instrument.
#include "core/MidiCntrState.h"
#include "core/StateServices.h"
#include "library/ReadSequencer.h"
#include "model/FIFO_Class.h"
#include "model/InstrumentMessage.h"
#include "model/ObjectBankStore.h"
#include "model/RN7Class.h"
#include "support/SimInstrument.h"
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace juce
{
// Declared here so the run benchmark can pump the message queue itself on its own thread; with
// true it returns false when nothing is pending, and the waiting loop then yields instead of
// blocking.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// Ignores every progress callback of the sequencer and only counts finished runs, which the run
// benchmark polls to know when to stop.
struct CountingView : ReadSequencer::View
{
    void fillWidthChanged (int) override {}
    void statusChanged (const juce::String&) override {}
    void captionChanged (const juce::String&) override {}
    void rangeChanged (int, int) override {}
    void runFinished() override { ++finished; }
    int finished = 0;
};

// Fills size bytes with i * 31 + seed, truncated to a char, then overwrites the first 20 bytes
// (fewer when size is below 20) with "Bench <seed>" padded with spaces, so a stored record can
// later be checked by its name.
juce::MemoryBlock makeObject (int size, int seed)
{
    juce::MemoryBlock object ((size_t) size);
    for (int i = 0; i < size; ++i)
        object[i] = (char) (i * 31 + seed);
    const auto name = ("Bench " + juce::String (seed)).paddedRight (' ', 20);
    for (int i = 0; i < juce::jmin (20, size); ++i)
        object[i] = (char) name[i];
    return object;
}

// getrusage reports the process's peak resident size, so the growth counter built from two
// readings can only be zero or positive.
long maxResidentKilobytes()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One 2048-byte data reply on the plug-in's side: the pieces joined on the input thread's
// path and handed to the transfer state, then unpacked and stored by the sequencer.
void readOneDataReply (benchmark::State& state)
{
    MidiCntrState midi;
    StateServices services (midi, nullptr);
    CountingView view;
    ReadSequencer sequencer (services, view);
    midi.setRepliesToTransfer (1);
    sequencer.startTransfer (otProgram, ProgBarMode::receive, false);

    const auto object = makeObject (2048, 1);
    const auto info = copyBytesFrom (1, SimInstrument::objectInformationReply (otProgram, 4096, object));
    const auto reply = SimInstrument::objectDataReply (otProgram, 4096, object, 0, 2048);
    std::vector<juce::MidiMessage> pieces;
    // Cuts the reply into 256-byte pieces, the last one shorter: a 2070-byte reply would give
    // eight full pieces and one of 22 bytes.
    for (size_t at = 0; at < reply.getSize(); at += 256)
        pieces.emplace_back (static_cast<const juce::uint8*> (reply.getData()) + at,
                             (int) juce::jmin<size_t> (256, reply.getSize() - at), 0.0);

    auto& fifo = *midi.getRN7().fifo;
    for (auto _ : state)
    {
        // Untimed: each iteration restarts the receive of object 4096 and hands it the information
        // reply, so only the data reply's path is measured.
        state.PauseTiming();
        sequencer.startReceive (4096, 4096);
        sequencer.handleReply (info);
        state.ResumeTiming();

        for (const auto& piece : pieces)
            midi.handleIncomingMidiMessage (nullptr, piece);
        // Hands the sequencer every reply the pieces produced in the FIFO, in the order they were
        // queued.
        for (const auto& r : fifo.takeReplies())
            sequencer.handleReply (r);
    }
    // Checked once after all iterations: record 4096 must carry the name makeObject wrote, with
    // its padding trimmed, or the run is marked as failed.
    if (midi.getRN7().programBank->store.getRecordName (4096).trimEnd() != "Bench 1")
        state.SkipWithError ("the object was not stored");
    // Counts the 2048 object bytes per iteration, not the reply's bytes on the wire.
    state.SetBytesProcessed ((int64_t) state.iterations() * 2048);
}
BENCHMARK (readOneDataReply)->Unit (benchmark::kMicrosecond);

// A run over 4096 programs against the simulated instrument with no wire delay. The counters
// show that the bank grows by exactly what was received and that no gathered block is left.
void readFourThousandPrograms (benchmark::State& state)
{
    for (auto _ : state)
    {
        // The whole rig (simulated ports, instrument, state) is built again untimed at every
        // iteration.
        state.PauseTiming();
        ScopedSimMidi sim;
        sim->addOutput ("Sim Out");
        sim->addInput ("Sim In");
        MidiCntrState midi;
        StateServices services (midi, nullptr);
        midi.openOutputByIndex (1);
        SimInstrument instrument (*sim.backend, "Sim Out", "Sim In");
        instrument.setPieceSize (256);
        midi.openInputByIndex (1);

        auto& store = midi.getRN7().programBank->store;
        juce::int64 received = 0, recordsBefore = 0;
        for (int n = 4096; n <= 8191; ++n)
        {
            // Sizes run from 600 to 2999: program 4096 gives 151552 % 2400 = 352, so 952 bytes;
            // program 4097 gives 989.
            const int size = 600 + (n * 37) % 2400;   // one to two chunks each
            instrument.setObject (otProgram, n, makeObject (size, n));
            received += 20 + size;
            // Summed before the run so that recordsGrowth is the change in record lengths over the
            // numbers read.
            recordsBefore += store.getRecordLength (n);
        }
        const auto bankBefore = (juce::int64) store.getBankSize();
        const auto residentBefore = maxResidentKilobytes();

        CountingView view;
        ReadSequencer sequencer (services, view);
        // Registers in its constructor and removes itself in its destructor; declared after midi,
        // it is destroyed before the FIFO it listens to.
        struct Forward : juce::ChangeListener
        {
            Forward (FIFO_Class& f, ReadSequencer& s) : fifo (f), sequencer (s) { fifo.addChangeListener (this); }
            ~Forward() override { fifo.removeChangeListener (this); }
            void changeListenerCallback (juce::ChangeBroadcaster*) override
            {
                for (const auto& reply : fifo.takeReplies())
                    sequencer.handleReply (reply);
            }
            FIFO_Class& fifo;
            ReadSequencer& sequencer;
        } forward (*midi.getRN7().fifo, sequencer);
        services.setRepliesToTransfer (true);
        sequencer.startTransfer (otProgram, ProgBarMode::receive, false);
        state.ResumeTiming();

        sequencer.startReceive (4096, 8191);
        // Spins until runFinished is called; the loop has no timeout.
        while (view.finished == 0)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::yield();

        state.PauseTiming();
        state.counters["bankGrowth"] = (double) ((juce::int64) store.getBankSize() - bankBefore);
        juce::int64 recordsAfter = 0;
        for (int n = 4096; n <= 8191; ++n)
            recordsAfter += store.getRecordLength (n);
        state.counters["recordsGrowth"] = (double) (recordsAfter - recordsBefore);
        state.counters["receivedBytes"] = (double) received;
        state.counters["recordsAfter"] = (double) recordsAfter;
        // Bytes still held in the transfer's gathered block after the run.
        state.counters["gatheredLeft"] = (double) midi.getRN7().fifo->transfer.dataBlock.getSize();
        state.counters["maxRssGrowthKB"] = (double) (maxResidentKilobytes() - residentBefore);
        state.counters["badBytes"] = instrument.badDataBytesSeen();
        midi.closeInput();
        state.ResumeTiming();
    }
}
BENCHMARK (readFourThousandPrograms)->Unit (benchmark::kMillisecond)->Iterations (1);
} // namespace
