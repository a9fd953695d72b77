#pragma once
// A raw VST3 host for tests: it loads a module through the VST3 interfaces alone (no JUCE on
// this side) and does what hosts do, from a thread of its own ("the host's thread", the one
// that creates the host) and an audio thread:
//  - the host's thread creates, connects and initialises component and controller, writes
//    parameters (to the controller, and to the processor in the next block), takes and
//    restores states, opens and closes the editor in an X11 window, and services its run
//    loop: the file descriptors and timers the plug-in registers, the values the processor
//    reported in its blocks (applied to the controller, as hosts do, but for a parameter the
//    host wrote after the block began) and the restarts it was asked for (values changed:
//    every value read again; titles changed: every parameter's info read again);
//  - a pool of audio threads runs the blocks, one at a time and each thread in turn (as hosts
//    that spread plug-ins over a pool of worker threads do), with parameter changes and note
//    events in and out.
// Every call the plug-in makes into the host is recorded with its thread.
#include "Vst3TestHooks.h"
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <condition_variable>
#include <thread>
#include <unordered_map>
#include <vector>

namespace rawvst3
{
using Steinberg::int32;
using Steinberg::int64;
using Steinberg::tresult;
using Steinberg::uint32;
using Steinberg::Vst::ParamID;
using Steinberg::Vst::ParamValue;

// Objects the host owns: the plug-in may count references, the host alone destroys them.
#define RAWVST3_HOST_OWNED_REFCOUNT                                                    \
    uint32 PLUGIN_API addRef() override { return ++references; }                       \
    uint32 PLUGIN_API release() override { return --references; }                      \
    std::atomic<uint32> references { 1 };

std::string currentThreadName();
// The names of all threads of this process now.
std::vector<std::string> threadNamesInProcess();

// The name of the host's thread. While the host's thread is inside a plug-in call that may
// start threads, it is named kUnnamedPluginThread: a thread inherits its starter's name, and
// one that cannot name itself (JUCE's plug-in message thread: its name is longer than Linux
// takes) shows as that.
constexpr const char* kHostThreadName = "host thread";
constexpr const char* kUnnamedPluginThread = "unnamed plug-in";

class ScopedStarterName
{
public:
    ScopedStarterName();
    ~ScopedStarterName();
};
std::string toAscii (const Steinberg::Vst::TChar* text);

//==============================================================================
// One call of the plug-in into the host.
struct HostCall
{
    std::string method;          // "IComponentHandler::performEdit", ...
    ParamID id = Steinberg::Vst::kNoParamId;
    double value = 0.0;
    bool hasValue = false;
    std::thread::id thread;
    std::string threadName;
    std::string phase;           // what the host's thread was doing then
};

class CallLog
{
public:
    void record (const char* method, ParamID id = Steinberg::Vst::kNoParamId);
    void record (const char* method, ParamID id, double value);
    std::vector<HostCall> calls() const;
    size_t size() const;
    void setPhase (const char* phase) { currentPhase.store (phase); }

private:
    void add (HostCall call);
    mutable std::mutex lock;
    std::vector<HostCall> log;
    std::atomic<const char*> currentPhase { "setup" };
};

//==============================================================================
class MemoryStream final : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    MemoryStream() = default;
    explicit MemoryStream (std::vector<char> bytes) : data (std::move (bytes)) {}

    tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    RAWVST3_HOST_OWNED_REFCOUNT

    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override;
    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override;
    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override;
    tresult PLUGIN_API tell (int64* pos) override;
    tresult PLUGIN_API getStreamSize (int64& size) override;
    tresult PLUGIN_API setStreamSize (int64 size) override;

    std::vector<char> data;
    int64 position = 0;
};

//==============================================================================
class ParamQueue final : public Steinberg::Vst::IParamValueQueue
{
public:
    tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    RAWVST3_HOST_OWNED_REFCOUNT

    ParamID PLUGIN_API getParameterId() override { return id; }
    int32 PLUGIN_API getPointCount() override { return (int32) points.size(); }
    tresult PLUGIN_API getPoint (int32 index, int32& sampleOffset, ParamValue& value) override;
    tresult PLUGIN_API addPoint (int32 sampleOffset, ParamValue value, int32& index) override;

    ParamID id = Steinberg::Vst::kNoParamId;
    std::vector<std::pair<int32, ParamValue>> points;
};

class ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
    explicit ParameterChanges (size_t capacity);
    tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    RAWVST3_HOST_OWNED_REFCOUNT

    int32 PLUGIN_API getParameterCount() override { return used; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const ParamID& id, int32& index) override;

    void clear();
    // One point at the block's start: the newest value written for the parameter.
    void set (ParamID id, ParamValue value);

    std::vector<ParamQueue> queues;
    std::unordered_map<ParamID, int32> indexOf;
    int32 used = 0;
};

class EventList final : public Steinberg::Vst::IEventList
{
public:
    EventList() { events.reserve (capacity); }
    tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    RAWVST3_HOST_OWNED_REFCOUNT

    int32 PLUGIN_API getEventCount() override { return (int32) events.size(); }
    tresult PLUGIN_API getEvent (int32 index, Steinberg::Vst::Event& e) override;
    tresult PLUGIN_API addEvent (Steinberg::Vst::Event& e) override;

    static constexpr size_t capacity = 2048;
    std::vector<Steinberg::Vst::Event> events;
};

//==============================================================================
class Host;

class HostApplication final : public Steinberg::Vst::IHostApplication
{
public:
    explicit HostApplication (CallLog& calls) : log (calls) {}
    tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    RAWVST3_HOST_OWNED_REFCOUNT

    tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;

private:
    CallLog& log;
};

class ComponentHandler final : public Steinberg::Vst::IComponentHandler, public Steinberg::Vst::IComponentHandler2
{
public:
    explicit ComponentHandler (Host& h) : host (h) {}
    tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    RAWVST3_HOST_OWNED_REFCOUNT

    tresult PLUGIN_API beginEdit (ParamID id) override;
    tresult PLUGIN_API performEdit (ParamID id, ParamValue valueNormalized) override;
    tresult PLUGIN_API endEdit (ParamID id) override;
    tresult PLUGIN_API restartComponent (int32 flags) override;

    tresult PLUGIN_API setDirty (Steinberg::TBool state) override;
    tresult PLUGIN_API requestOpenEditor (Steinberg::FIDString name) override;
    tresult PLUGIN_API startGroupEdit() override;
    tresult PLUGIN_API finishGroupEdit() override;

private:
    Host& host;
};

// The editor's frame, which is also the host's run loop for the plug-in.
class PlugFrame final : public Steinberg::IPlugFrame, public Steinberg::Linux::IRunLoop
{
public:
    explicit PlugFrame (Host& h) : host (h) {}
    tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    RAWVST3_HOST_OWNED_REFCOUNT

    tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler, Steinberg::Linux::FileDescriptor fd) override;
    tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler, Steinberg::Linux::TimerInterval milliseconds) override;
    tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    // Host's thread: waits up to timeoutMs for a registered descriptor, then calls the
    // handlers of those that are ready and of the timers that are due.
    void service (int timeoutMs);
    size_t numRegistrations() const;

private:
    struct FdHandler
    {
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };
    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        int64 intervalMs;
        int64 dueMs;
    };

    Host& host;
    mutable std::mutex lock;
    std::vector<FdHandler> fdHandlers;
    std::vector<Timer> timers;
};

//==============================================================================
// A parameter as the controller describes it.
struct Parameter
{
    ParamID id = 0;
    std::string title;
    int32 stepCount = 0;
    int32 flags = 0;
};

// The loaded module: the factory and the test build's extra entry points.
struct Module
{
    bool load (const std::string& path, std::string& error);
    void unload();

    void* handle = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::TUID componentClass {};

    QuendaTestParameterCount parameterCount = nullptr;
    QuendaTestParameterValue parameterValue = nullptr;
    QuendaTestCurrentProgram currentProgram = nullptr;
    QuendaTestParameterName parameterName = nullptr;
    QuendaTestDistinctPrograms distinctPrograms = nullptr;
    QuendaTestForgetInstance forgetInstance = nullptr;
    QuendaTestTurnKnob turnKnob = nullptr;
    QuendaTestReceivedCount receivedCount = nullptr;
    QuendaTestReceivedMessage receivedMessage = nullptr;
    QuendaTestClearReceived clearReceived = nullptr;
    QuendaTestShutdown shutdown = nullptr;
    QuendaTestPostFence postFence = nullptr;
    QuendaTestFenceInFlight fenceInFlight = nullptr;
};

// The restarts with titles changed a host was asked for, and its re-reads of every
// parameter's info for them (asks between two passes of its loop are read once).
struct TitleReads
{
    int64 asked = 0;
    std::vector<double> readMs;   // how long each re-read took

    void add (const TitleReads& other);
};

class Host
{
public:
    // Creates one instance of the module's plug-in on this thread, which is the host's
    // thread from now on, and starts its pool of audio threads.
    static constexpr int kAudioThreads = 6;
    Host (Module& module, double sampleRate = 48000.0, int32 blockSize = 256);
    ~Host();

    bool isValid() const noexcept { return controller != nullptr && processor != nullptr; }
    const std::string& getError() const noexcept { return error; }

    CallLog& getCalls() noexcept { return log; }
    void setPhase (const char* phase) { log.setPhase (phase); }
    std::thread::id getHostThread() const noexcept { return hostThread; }

    // As the controller last described them: read at the start, and every info again after
    // a restart with titles changed.
    const std::vector<Parameter>& getParameters() const noexcept { return parameters; }
    TitleReads getTitleReads() const;
    // The position of the parameter with this id; -1 when there is none.
    int positionOf (ParamID id) const;
    int getProgramPosition() const noexcept { return programPosition; }

    // A host write: the controller's value, then the processor's in the next block.
    void write (int position, ParamValue value);
    // The value the controller gives for the parameter now.
    ParamValue controllerValue (int position);
    // What the host was last told of the parameter: the newest of what it wrote, what the
    // controller reported through performEdit, what a block reported and what it read
    // back after a restart.
    ParamValue heardValue (int position) const;

    // The host's loop for about this long: the run loop, the blocks' reports, restarts.
    void service (int milliseconds);
    // Services until the plug-in has settled: nothing is on its way to the host any more, as
    // a look through the plug-in at one moment finds (no block running, every block's report
    // taken in, the plug-in's message thread running the look and nothing else), nor was
    // anything told to the host while it looked. Decided by the order of events alone, however
    // long any thread is held back: between looks the blocks run and the host's loop turns.
    // False when that did not happen within maxMs, a bound for a plug-in that never settles
    // (no measure).
    bool settle (int maxMs = 30000);
    // What the last look found still on its way, in words; empty when nothing was.
    std::string inFlightAtLastLook() const;
    // Services until the audio threads have run two more blocks: what the host queued for the
    // processor has reached it.
    void waitForBlocks (int count = 2);

    // Whether the blocks tell the plug-in that the transport plays. While it plays, JUCE's
    // controller leaves the host's writes to the processor's queue, which the processor takes
    // with the next block; stopped, it gives them to the processor at once as well. (A write
    // given at once may so reach the processor before one written earlier: change it only
    // while the host writes nothing.)
    void setTransportPlaying (bool playing) { transportPlaying.store (playing); }

    // The component's state, as a host saves it, and a restore: the component's state, then
    // the same bytes to the controller.
    std::vector<char> saveState();
    bool restoreState (const std::vector<char>& state);

    // The editor in a window of its own; false when there is no display or no editor. A
    // contentScale above 0 is given to the view before it is attached, as hosts that know the
    // screen's scale do.
    bool openEditor (float contentScale = 0.0f);
    // A view made and released again without being attached (hosts that only ask its size).
    bool probeEditor();
    void closeEditor();
    bool isEditorOpen() const noexcept { return view != nullptr; }
    size_t runLoopRegistrations() const { return frame.numRegistrations(); }

    // Handler and frame side.
    void heard (ParamID id, ParamValue value, bool forwardToProcessor);
    void restartRequested (int32 flags);
    void resizeWindow (Steinberg::IPlugView* view, Steinberg::ViewRect& rect);

private:
    void createInstance (Module& module);
    void readParameters();
    void readParameterInfos();
    void handleRestart (int32 flags);
    void startAudio();
    void stopAudio();
    void audioLoop (int index);
    void runBlock();
    void queueForProcessor (int position, ParamValue value);
    void applyBlockReports();
    void drainWindowEvents();
    // The audio pool holds: no block begins until released; true once none runs (false when
    // one still ran at untilMs).
    bool holdBlocks (int64 untilMs);
    void releaseBlocks();
    // One look with the blocks held: what the plug-in and the host still have on its way.
    int lookWhileBlocksHeld (int64 untilMs);
    int hostInFlight();

    std::thread::id hostThread = std::this_thread::get_id();
    std::string error;
    CallLog log;
    HostApplication application { log };
    ComponentHandler handler { *this };
    PlugFrame frame { *this };

    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
    Steinberg::IPlugView* view = nullptr;
    Module& module;

    std::vector<Parameter> parameters;
    std::unordered_map<ParamID, int> positions;
    int programPosition = -1;

    mutable std::mutex heardLock;
    std::vector<ParamValue> heardValues;
    std::atomic<int64> reports { 0 };   // everything the plug-in told the host, counted

    // What goes to the processor with the next block, and what blocks reported, each with
    // the number of the block that reported it; the number of the block that takes the
    // queue next, the first that took it after the last restore, and per parameter the block
    // that takes the host's newest value of it.
    struct Report
    {
        ParamID id;
        ParamValue value;
        int64 block;
    };
    std::mutex queueLock;
    std::vector<std::pair<ParamID, ParamValue>> toProcessor;
    std::vector<Report> fromProcessor;
    int64 nextBlock = 0, firstBlockAfterRestore = 0;
    std::vector<int64> blockTakingWrite;
    std::atomic<int32> pendingRestart { 0 };
    std::atomic<int64> titleRestartsAsked { 0 };
    TitleReads titleReads;   // host's thread

    double sampleRate;
    int32 blockSize;
    // The audio pool: the thread whose turn it is runs the next block. What a block uses is
    // handed from thread to thread with the turn.
    struct AudioBlockState;
    std::unique_ptr<AudioBlockState> audioState;
    std::vector<std::thread> audioThreads;
    std::mutex turnLock;
    std::condition_variable turnChanged;
    int audioTurn = 0;
    bool stopAudioThreads = false, blocksHeld = false, blockRunning = false;
    int lastInFlight = 0;   // host's thread
    std::atomic<int64> blocksDone { 0 };
    std::atomic<bool> transportPlaying { false };

    void* display = nullptr;          // Display*
    unsigned long window = 0;         // Window

    friend class ComponentHandler;
    friend class PlugFrame;
};
} // namespace rawvst3
