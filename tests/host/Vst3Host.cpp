/*
 * Implements a bare VST3 host for tests: a Module loads the plug-in's shared library, enters it,
 * finds its audio effect class and resolves the plug-in's test hooks, and a Host built on it
 * makes, connects and initialises a component and its controller. Audio threads take turns running
 * one block at a time, while the host's own thread turns a loop (service) that runs the plug-in's
 * run-loop descriptors and timers, drops X events, applies what blocks reported and handles
 * restarts. Parameter values travel under queueLock: host writes and handler edits go into
 * toProcessor, which the next block takes, and what a block outputs goes into fromProcessor, which
 * the host's loop applies to the controller and to heardValues. settle and lookWhileBlocksHeld
 * stop the blocks through turnLock and ask the plug-in, through a fence, what is still under way.
 * The editor is embedded in a plain X window on a display the Host opens on first use and closes
 * when it is destroyed.
 */
#include "Vst3Host.h"
#include <algorithm>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fstream>
#include <poll.h>
#include <pthread.h>
#include <unordered_set>
// Last: Xlib defines names (Bool, Status, None, ...) the other headers use.
#include <X11/Xlib.h>

namespace rawvst3
{
using namespace Steinberg;

namespace
{
// Milliseconds on the monotonic clock; only differences and comparisons matter, so the epoch is
// irrelevant, and holdBlocks turns these values back into steady_clock time points.
int64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

// queryInterface helper: on a matching iid it hands out the object cast to that interface, which
// adjusts the pointer for multiple inheritance, and adds the reference the caller must later
// release.
template <class Interface, class Object>
bool offer (Object* object, const TUID iid, void** obj)
{
    if (! FUnknownPrivate::iidEqual (iid, Interface::iid))
        return false;
    *obj = static_cast<Interface*> (object);
    object->addRef();
    return true;
}

// FUnknown through one of the object's interfaces, which all derive from it.
template <class Via, class Object>
bool offerUnknown (Object* object, const TUID iid, void** obj)
{
    // A direct cast to FUnknown would be ambiguous when the object derives from several
    // interfaces; going through one of them gives one fixed FUnknown pointer for the object.
    if (! FUnknownPrivate::iidEqual (iid, FUnknown::iid))
        return false;
    *obj = static_cast<FUnknown*> (static_cast<Via*> (object));
    object->addRef();
    return true;
}

// Nulls the out pointer so that a caller never keeps a stale value after a refused query.
tresult noInterface (void** obj)
{
    *obj = nullptr;
    return kNoInterface;
}
} // namespace

// The buffer is zero-filled, so a failed pthread_getname_np yields an empty string; 32 bytes is
// more than the 16 that Linux allows for a thread name.
std::string currentThreadName()
{
    char name[32] = {};
    pthread_getname_np (pthread_self(), name, sizeof (name));
    return name;
}

// Linux threads inherit the name of the thread that creates them, so threads the plug-in starts
// inside this scope carry kUnnamedPluginThread instead of the host's name; on exit the name is set
// to kHostThreadName, whatever it was before.
ScopedStarterName::ScopedStarterName()
{
    pthread_setname_np (pthread_self(), kUnnamedPluginThread);
}

ScopedStarterName::~ScopedStarterName()
{
    pthread_setname_np (pthread_self(), kHostThreadName);
}

// One entry per thread of this process, read from /proc; a thread that exits between the listing
// and the read gives no line and is skipped. The kernel keeps at most 15 characters of each name.
std::vector<std::string> threadNamesInProcess()
{
    std::vector<std::string> names;
    if (auto* dir = opendir ("/proc/self/task"))
    {
        while (auto* entry = readdir (dir))
        {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream comm (std::string ("/proc/self/task/") + entry->d_name + "/comm");
            std::string name;
            if (std::getline (comm, name))
                names.push_back (name);
        }
        closedir (dir);
    }
    return names;
}

// Stops at the terminating zero or after 128 characters, the size of a VST3 String128; any
// character outside ASCII becomes '?'.
std::string toAscii (const Vst::TChar* text)
{
    std::string result;
    for (int i = 0; i < 128 && text[i] != 0; ++i)
        result += text[i] < 128 ? (char) text[i] : '?';
    return result;
}

//==============================================================================
void CallLog::record (const char* method, ParamID id)
{
    // A call with no value; the overload below marks its value as present.
    HostCall call;
    call.method = method;
    call.id = id;
    add (std::move (call));
}

void CallLog::record (const char* method, ParamID id, double value)
{
    HostCall call;
    call.method = method;
    call.id = id;
    call.value = value;
    call.hasValue = true;
    add (std::move (call));
}

// Thread, thread name and phase are taken before the mutex, so the lock covers only the append;
// phase is whatever currentPhase holds when the call is recorded.
void CallLog::add (HostCall call)
{
    call.thread = std::this_thread::get_id();
    call.threadName = currentThreadName();
    call.phase = currentPhase.load();
    const std::lock_guard<std::mutex> guard (lock);
    log.push_back (std::move (call));
}

// A copy, so callers can go through it while other threads keep recording.
std::vector<HostCall> CallLog::calls() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return log;
}

size_t CallLog::size() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return log.size();
}

//==============================================================================
tresult PLUGIN_API MemoryStream::queryInterface (const TUID iid, void** obj)
{
    if (offerUnknown<IBStream> (this, iid, obj) || offer<IBStream> (this, iid, obj) || offer<ISizeableStream> (this, iid, obj))
        return kResultOk;
    return noInterface (obj);
}

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // The position may lie past the end after a seek or a shrink, hence the floor at zero.
    // Example: 10 bytes, position 8, 5 asked: n = 2 and the position becomes 10. A negative
    // request reads nothing, and the result is kResultOk even at the end.
    const auto available = std::max<int64> (0, (int64) data.size() - position);
    const auto n = (int32) std::clamp<int64> (numBytes, 0, available);
    if (n > 0)
        std::memcpy (buffer, data.data() + position, (size_t) n);
    position += n;
    if (numBytesRead != nullptr)
        *numBytesRead = n;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    // Writing past the end grows the buffer and the gap reads as zero bytes. Example: 4 bytes,
    // position 6, 3 written: the size becomes 9, bytes 4 and 5 are zero, and the position becomes
    // 9.
    if (numBytes < 0 || (numBytes > 0 && buffer == nullptr))
        return kInvalidArgument;
    if ((size_t) (position + numBytes) > data.size())
        data.resize ((size_t) (position + numBytes));
    if (numBytes > 0)
        std::memcpy (data.data() + position, buffer, (size_t) numBytes);
    position += numBytes;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    // Any mode other than set or current counts from the end. A target before the start is
    // refused; one past the end is allowed and read and write handle it.
    const int64 base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : (int64) data.size();
    const int64 target = base + pos;
    if (target < 0)
        return kInvalidArgument;
    position = target;
    if (result != nullptr)
        *result = position;
    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = position;
    return kResultTrue;
}

tresult PLUGIN_API MemoryStream::getStreamSize (int64& size)
{
    size = (int64) data.size();
    return kResultTrue;
}

// The position is left alone, so after a shrink it may lie past the new end.
tresult PLUGIN_API MemoryStream::setStreamSize (int64 size)
{
    if (size < 0)
        return kInvalidArgument;
    data.resize ((size_t) size);
    return kResultTrue;
}

//==============================================================================
tresult PLUGIN_API ParamQueue::queryInterface (const TUID iid, void** obj)
{
    if (offerUnknown<Vst::IParamValueQueue> (this, iid, obj) || offer<Vst::IParamValueQueue> (this, iid, obj))
        return kResultOk;
    return noInterface (obj);
}

// An index outside the stored points is answered with kResultFalse, leaving the out values
// untouched.
tresult PLUGIN_API ParamQueue::getPoint (int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || (size_t) index >= points.size())
        return kResultFalse;
    sampleOffset = points[(size_t) index].first;
    value = points[(size_t) index].second;
    return kResultTrue;
}

// Points are appended as given, neither sorted nor merged; index is the new point's.
tresult PLUGIN_API ParamQueue::addPoint (int32 sampleOffset, ParamValue value, int32& index)
{
    index = (int32) points.size();
    points.emplace_back (sampleOffset, value);
    return kResultTrue;
}

// All queues are made here and never grow, and each reserves 16 points, so a block's set and
// addPoint on the audio thread seldom allocate.
ParameterChanges::ParameterChanges (size_t capacity) : queues (capacity)
{
    indexOf.reserve (capacity);
    for (auto& queue : queues)
        queue.points.reserve (16);
}

tresult PLUGIN_API ParameterChanges::queryInterface (const TUID iid, void** obj)
{
    if (offerUnknown<Vst::IParameterChanges> (this, iid, obj) || offer<Vst::IParameterChanges> (this, iid, obj))
        return kResultOk;
    return noInterface (obj);
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    // Only the first used queues are visible; slots past them keep points from earlier blocks.
    return index >= 0 && index < used ? &queues[(size_t) index] : nullptr;
}

// A parameter already present gets its queue back with its points kept. A new one takes the next
// free slot, whose points from an earlier block are cleared; when every slot is taken the change
// is dropped and nullptr returned.
Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const ParamID& id, int32& index)
{
    if (const auto found = indexOf.find (id); found != indexOf.end())
    {
        index = found->second;
        return &queues[(size_t) index];
    }
    if ((size_t) used >= queues.size())
        return nullptr;
    index = used++;
    auto& queue = queues[(size_t) index];
    queue.id = id;
    queue.points.clear();
    indexOf[id] = index;
    return &queue;
}

// Keeps every queue and its memory; a slot's old points are cleared only when addParameterData
// hands that slot out again.
void ParameterChanges::clear()
{
    used = 0;
    indexOf.clear();
}

// Leaves exactly one point, at sample offset 0, replacing any earlier point for this parameter in
// the block; with no free slot the value is dropped without notice.
void ParameterChanges::set (ParamID id, ParamValue value)
{
    int32 index = 0;
    if (addParameterData (id, index) != nullptr)
    {
        auto& points = queues[(size_t) index].points;
        points.clear();
        points.emplace_back (0, value);
    }
}

//==============================================================================
tresult PLUGIN_API EventList::queryInterface (const TUID iid, void** obj)
{
    if (offerUnknown<Vst::IEventList> (this, iid, obj) || offer<Vst::IEventList> (this, iid, obj))
        return kResultOk;
    return noInterface (obj);
}

tresult PLUGIN_API EventList::getEvent (int32 index, Vst::Event& e)
{
    if (index < 0 || (size_t) index >= events.size())
        return kResultFalse;
    e = events[(size_t) index];
    return kResultTrue;
}

// A full list refuses the event with kResultFalse instead of growing past capacity.
tresult PLUGIN_API EventList::addEvent (Vst::Event& e)
{
    if (events.size() >= capacity)
        return kResultFalse;
    events.push_back (e);
    return kResultTrue;
}

//==============================================================================
tresult PLUGIN_API HostApplication::queryInterface (const TUID iid, void** obj)
{
    if (offerUnknown<Vst::IHostApplication> (this, iid, obj) || offer<Vst::IHostApplication> (this, iid, obj))
        return kResultOk;
    return noInterface (obj);
}

// sizeof counts the terminating zero, so the copied name ends with one; the text is far shorter
// than the 128 characters the host name may hold.
tresult PLUGIN_API HostApplication::getName (Vst::String128 name)
{
    const char text[] = "Quenda raw VST3 test host";
    for (size_t i = 0; i < sizeof (text); ++i)
        name[i] = (Vst::TChar) text[i];
    return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance (TUID, TUID, void** obj)
{
    // The component and the controller are connected directly: nothing here needs messages.
    log.record ("IHostApplication::createInstance");
    *obj = nullptr;
    return kResultFalse;
}

//==============================================================================
tresult PLUGIN_API ComponentHandler::queryInterface (const TUID iid, void** obj)
{
    // Also offers IComponentHandler2, so the plug-in's dirty-state, group-edit and editor-request
    // calls arrive here and are logged.
    if (offerUnknown<Vst::IComponentHandler> (this, iid, obj) || offer<Vst::IComponentHandler> (this, iid, obj)
        || offer<Vst::IComponentHandler2> (this, iid, obj))
        return kResultOk;
    return noInterface (obj);
}

// Only logged; a value reaches the host through performEdit.
tresult PLUGIN_API ComponentHandler::beginEdit (ParamID id)
{
    host.log.record ("IComponentHandler::beginEdit", id);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit (ParamID id, ParamValue valueNormalized)
{
    host.log.record ("IComponentHandler::performEdit", id, valueNormalized);
    // As hosts do: the value is the host's now, and the processor gets it in the next block.
    host.heard (id, valueNormalized, true);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit (ParamID id)
{
    host.log.record ("IComponentHandler::endEdit", id);
    return kResultOk;
}

// May come from any thread; it only merges the flags into pendingRestart, and the host's loop
// handles them in service.
tresult PLUGIN_API ComponentHandler::restartComponent (int32 flags)
{
    host.log.record ("IComponentHandler::restartComponent", Vst::kNoParamId, (double) flags);
    // Handled on the host's thread, in its loop.
    host.restartRequested (flags);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::setDirty (TBool state)
{
    host.log.record ("IComponentHandler2::setDirty", Vst::kNoParamId, (double) state);
    return kResultOk;
}

// Logged and refused: this host opens its editor only when the test asks it to.
tresult PLUGIN_API ComponentHandler::requestOpenEditor (FIDString)
{
    host.log.record ("IComponentHandler2::requestOpenEditor");
    return kResultFalse;
}

tresult PLUGIN_API ComponentHandler::startGroupEdit()
{
    host.log.record ("IComponentHandler2::startGroupEdit");
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::finishGroupEdit()
{
    host.log.record ("IComponentHandler2::finishGroupEdit");
    return kResultOk;
}

//==============================================================================
tresult PLUGIN_API PlugFrame::queryInterface (const TUID iid, void** obj)
{
    // The frame is also the Linux run loop: the plug-in finds IRunLoop by querying the frame it is
    // given.
    if (offerUnknown<IPlugFrame> (this, iid, obj) || offer<IPlugFrame> (this, iid, obj)
        || offer<Linux::IRunLoop> (this, iid, obj))
        return kResultOk;
    return noInterface (obj);
}

// Logged before the arguments are checked, so invalid calls show up in the log too.
tresult PLUGIN_API PlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    host.log.record ("IPlugFrame::resizeView");
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;
    host.resizeWindow (view, *newSize);
    return kResultTrue;
}

namespace
{
// Takes every registration of handler out of the list and releases it (outside the lock: the
// plug-in may call back); whether there was one.
template <typename Registration, typename Handler>
bool removeRegistrations (std::mutex& lock, std::vector<Registration>& list, Handler* handler)
{
    // Each registration holds its own reference, so a handler registered twice is removed and
    // released twice. Releasing may destroy the handler, and a handler that unregisters while
    // being destroyed would deadlock on this non-recursive mutex if it were still held.
    std::vector<Handler*> removed;
    {
        const std::lock_guard<std::mutex> guard (lock);
        for (auto it = list.begin(); it != list.end();)
        {
            if (it->handler == handler)
            {
                removed.push_back (it->handler);
                it = list.erase (it);
            }
            else
            {
                ++it;
            }
        }
    }
    for (auto* h : removed)
        h->release();
    return ! removed.empty();
}
} // namespace

// One reference per registration, given back in removeRegistrations; a handler registered for two
// descriptors is stored twice.
tresult PLUGIN_API PlugFrame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    host.log.record ("IRunLoop::registerEventHandler", Vst::kNoParamId, (double) fd);
    if (handler == nullptr)
        return kInvalidArgument;
    handler->addRef();
    const std::lock_guard<std::mutex> guard (lock);
    fdHandlers.push_back ({ handler, fd });
    return kResultTrue;
}

tresult PLUGIN_API PlugFrame::unregisterEventHandler (Linux::IEventHandler* handler)
{
    host.log.record ("IRunLoop::unregisterEventHandler");
    return removeRegistrations (lock, fdHandlers, handler) ? kResultTrue : kResultFalse;
}

// An interval of zero becomes 1 ms so that service does not fire the timer on every turn; the
// first call is due one interval from now.
tresult PLUGIN_API PlugFrame::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    host.log.record ("IRunLoop::registerTimer", Vst::kNoParamId, (double) milliseconds);
    if (handler == nullptr)
        return kInvalidArgument;
    handler->addRef();
    const std::lock_guard<std::mutex> guard (lock);
    const auto interval = std::max<int64> (1, (int64) milliseconds);
    timers.push_back ({ handler, interval, nowMs() + interval });
    return kResultTrue;
}

tresult PLUGIN_API PlugFrame::unregisterTimer (Linux::ITimerHandler* handler)
{
    host.log.record ("IRunLoop::unregisterTimer");
    return removeRegistrations (lock, timers, handler) ? kResultTrue : kResultFalse;
}

size_t PlugFrame::numRegistrations() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return fdHandlers.size() + timers.size();
}

// The descriptors and the wait are taken as a snapshot under the lock; the lock is free during
// poll and every callback, so handlers may register and unregister meanwhile.
void PlugFrame::service (int timeoutMs)
{
    std::vector<pollfd> fds;
    {
        const std::lock_guard<std::mutex> guard (lock);
        for (const auto& h : fdHandlers)
            fds.push_back ({ h.fd, POLLIN, 0 });
        // A timer due sooner shortens the wait.
        for (const auto& t : timers)
            timeoutMs = (int) std::clamp<int64> (t.dueMs - nowMs(), 0, timeoutMs);
    }

    // With no descriptors the bounded wait is spent sleeping, which keeps the loop's pace the
    // same.
    if (fds.empty())
        std::this_thread::sleep_for (std::chrono::milliseconds (timeoutMs));
    else
        poll (fds.data(), (nfds_t) fds.size(), timeoutMs);

    // Each ready descriptor's handler, if still registered for it: a handler may register
    // and unregister descriptors while it runs.
    for (const auto& ready : fds)
    {
        if (ready.revents == 0)
            continue;
        // Looks up the handler registered for the descriptor now, the last match winning; the
        // extra reference keeps it alive through onFDIsSet even if it is unregistered from another
        // thread.
        Linux::IEventHandler* handler = nullptr;
        {
            const std::lock_guard<std::mutex> guard (lock);
            for (const auto& h : fdHandlers)
                if (h.fd == ready.fd)
                    handler = h.handler;
            if (handler != nullptr)
                handler->addRef();
        }
        if (handler != nullptr)
        {
            handler->onFDIsSet (ready.fd);
            handler->release();
        }
    }

    // A due timer is rescheduled from now, not from when it was due, so missed ticks are not
    // caught up. Example: interval 10 ms, due at 100, serviced at 125: one call, and the next is
    // due at 135.
    std::vector<Linux::ITimerHandler*> due;
    {
        const std::lock_guard<std::mutex> guard (lock);
        const auto now = nowMs();
        for (auto& t : timers)
        {
            if (t.dueMs <= now)
            {
                t.dueMs = now + t.intervalMs;
                t.handler->addRef();
                due.push_back (t.handler);
            }
        }
    }
    for (auto* timer : due)
    {
        timer->onTimer();
        timer->release();
    }
}

//==============================================================================
bool Module::load (const std::string& path, std::string& error)
{
    // RTLD_NOW resolves every symbol at load, so a missing one fails here; RTLD_LOCAL keeps the
    // module's symbols to itself, and the hooks are found through this handle.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = dlerror();
        return false;
    }

    // Linux hosts enter the module before they ask it for its factory.
    using EntryFunction = bool (*) (void*);
    if (auto entry = reinterpret_cast<EntryFunction> (dlsym (handle, "ModuleEntry")); entry == nullptr || ! entry (handle))
    {
        error = "ModuleEntry missing or failed";
        return false;
    }

    using FactoryFunction = IPluginFactory* (PLUGIN_API*) ();
    auto getFactory = reinterpret_cast<FactoryFunction> (dlsym (handle, "GetPluginFactory"));
    factory = getFactory != nullptr ? getFactory() : nullptr;
    if (factory == nullptr)
    {
        error = "no plug-in factory";
        return false;
    }

    // The first class in the audio effect category is the one every Host instantiates; any later
    // ones are ignored.
    bool found = false;
    for (int32 i = 0; i < factory->countClasses() && ! found; ++i)
    {
        PClassInfo info {};
        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            std::memcpy (componentClass, info.cid, sizeof (TUID));
            found = true;
        }
    }
    if (! found)
    {
        error = "no audio module class in the factory";
        return false;
    }

    // The plug-in's test hooks, looked up by name; the module is refused unless every one of them
    // is present.
    const auto hook = [this] (const char* name) { return dlsym (handle, name); };
    parameterCount = reinterpret_cast<QuendaTestParameterCount> (hook ("quenda_test_parameter_count"));
    parameterValue = reinterpret_cast<QuendaTestParameterValue> (hook ("quenda_test_parameter_value"));
    currentProgram = reinterpret_cast<QuendaTestCurrentProgram> (hook ("quenda_test_current_program"));
    parameterName = reinterpret_cast<QuendaTestParameterName> (hook ("quenda_test_parameter_name"));
    distinctPrograms = reinterpret_cast<QuendaTestDistinctPrograms> (hook ("quenda_test_distinct_programs"));
    forgetInstance = reinterpret_cast<QuendaTestForgetInstance> (hook ("quenda_test_forget_instance"));
    turnKnob = reinterpret_cast<QuendaTestTurnKnob> (hook ("quenda_test_turn_knob"));
    receivedCount = reinterpret_cast<QuendaTestReceivedCount> (hook ("quenda_test_received_count"));
    receivedMessage = reinterpret_cast<QuendaTestReceivedMessage> (hook ("quenda_test_received_message"));
    clearReceived = reinterpret_cast<QuendaTestClearReceived> (hook ("quenda_test_clear_received"));
    shutdown = reinterpret_cast<QuendaTestShutdown> (hook ("quenda_test_shutdown"));
    postFence = reinterpret_cast<QuendaTestPostFence> (hook ("quenda_test_post_fence"));
    fenceInFlight = reinterpret_cast<QuendaTestFenceInFlight> (hook ("quenda_test_fence_in_flight"));
    if (parameterCount == nullptr || parameterValue == nullptr || currentProgram == nullptr || parameterName == nullptr
        || distinctPrograms == nullptr || forgetInstance == nullptr || turnKnob == nullptr || receivedCount == nullptr
        || receivedMessage == nullptr || clearReceived == nullptr || shutdown == nullptr || postFence == nullptr
        || fenceInFlight == nullptr)
    {
        error = "the module lacks the test entry points";
        return false;
    }
    return true;
}

// Releases the factory, then lets the module run ModuleExit, the counterpart of ModuleEntry in
// load.
void Module::unload()
{
    if (factory != nullptr)
        factory->release();
    factory = nullptr;
    if (handle != nullptr)
    {
        // The module stays mapped: the process ends soon, and its threads are gone.
        using ExitFunction = bool (*)();
        if (auto exit = reinterpret_cast<ExitFunction> (dlsym (handle, "ModuleExit")))
            exit();
    }
}

//==============================================================================
Host::Host (Module& m, double rate, int32 block) : module (m), sampleRate (rate), blockSize (block)
{
    // The host's thread is named first; creation runs under ScopedStarterName so that threads the
    // plug-in starts while being made are told apart from it. Audio starts only when every step of
    // creation succeeded.
    pthread_setname_np (pthread_self(), kHostThreadName);
    {
        const ScopedStarterName starting;
        createInstance (m);
    }
    if (error.empty())
        startAudio();
}

Host::~Host()
{
    // Threads the plug-in starts during teardown get the unnamed name too. The order matters: the
    // editor goes first, then the audio threads and processing stop before the component is
    // deactivated, then the two halves are disconnected and terminated, and the display closes
    // last, after the editor's window is destroyed.
    const ScopedStarterName starting;
    if (view != nullptr)
        closeEditor();
    stopAudio();

    // Disconnected both ways, matching the two connects in createInstance.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }
    if (componentConnection != nullptr)
        componentConnection->release();
    if (controllerConnection != nullptr)
        controllerConnection->release();
    if (controller != nullptr)
    {
        // The handler is taken away before terminate, so the controller cannot call into a host
        // that is being destroyed.
        controller->setComponentHandler (nullptr);
        controller->terminate();
        controller->release();
    }
    if (processor != nullptr)
        processor->release();
    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
    // Lets the plug-in's test code drop what it keeps about this instance.
    if (module.forgetInstance != nullptr)
        module.forgetInstance();
    if (display != nullptr)
        XCloseDisplay (static_cast<Display*> (display));
}

void Host::createInstance (Module& m)
{
    // Each failure sets error and returns, leaving what was already made for the destructor to
    // terminate and release.
    void* object = nullptr;
    if (m.factory->createInstance (m.componentClass, Vst::IComponent::iid, &object) != kResultOk || object == nullptr)
    {
        error = "the factory made no component";
        return;
    }
    component = static_cast<Vst::IComponent*> (object);
    if (component->initialize (&application) != kResultOk)
    {
        error = "the component did not initialise";
        return;
    }
    // May leave processor null; that is checked only at the end, so connection and state transfer
    // still run. The query adds a reference, released in the destructor.
    component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor));

    TUID controllerClass {};
    object = nullptr;
    if (component->getControllerClassId (controllerClass) != kResultTrue
        || m.factory->createInstance (controllerClass, Vst::IEditController::iid, &object) != kResultOk || object == nullptr)
    {
        error = "no controller";
        return;
    }
    controller = static_cast<Vst::IEditController*> (object);
    if (controller->initialize (&application) != kResultOk)
    {
        error = "the controller did not initialise";
        return;
    }

    component->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&componentConnection));
    controller->queryInterface (Vst::IConnectionPoint::iid, reinterpret_cast<void**> (&controllerConnection));
    if (componentConnection == nullptr || controllerConnection == nullptr)
    {
        error = "component or controller cannot be connected";
        return;
    }
    componentConnection->connect (controllerConnection);
    controllerConnection->connect (componentConnection);
    // The parameter table is complete before the plug-in can call the handler.
    readParameters();
    controller->setComponentHandler (&handler);

    // The controller starts from the component's state, as hosts have it.
    MemoryStream state;
    // The stream is rewound before the controller reads it; otherwise it would read from the end
    // and get nothing.
    component->getState (&state);
    state.seek (0, IBStream::kIBSeekSet, nullptr);
    controller->setComponentState (&state);

    if (processor == nullptr)
        error = "the component is no audio processor";
}

void Host::readParameters()
{
    // positions maps each id to its place in the controller's list; programPosition takes the last
    // parameter flagged as program change, if any. blockTakingWrite starts at zero for every
    // parameter, and heardValues starts from the controller's current values.
    const auto count = controller->getParameterCount();
    for (int32 i = 0; i < count; ++i)
    {
        Vst::ParameterInfo info {};
        controller->getParameterInfo (i, info);
        parameters.push_back ({ info.id, toAscii (info.title), info.stepCount, info.flags });
        positions[info.id] = i;
        if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
            programPosition = i;
    }
    blockTakingWrite.assign (parameters.size(), 0);
    const std::lock_guard<std::mutex> guard (heardLock);
    heardValues.resize (parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i)
        heardValues[i] = controller->getParamNormalized (parameters[i].id);
}

void Host::readParameterInfos()
{
    // In place: the ids and their positions stay (other threads look them up); a restart
    // with titles changed tells of names, steps and flags.
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        Vst::ParameterInfo info {};
        // A parameter whose info cannot be read keeps its previous title, steps and flags.
        if (controller->getParameterInfo ((int32) i, info) != kResultOk)
            continue;
        auto& parameter = parameters[i];
        parameter.title = toAscii (info.title);
        parameter.stepCount = info.stepCount;
        parameter.flags = info.flags;
    }
}

// -1 for an id that is not in the table.
int Host::positionOf (ParamID id) const
{
    const auto found = positions.find (id);
    return found != positions.end() ? found->second : -1;
}

// position must be a valid index; it is not checked. The controller, the heard value and the
// processor's queue all get the value, in that order.
void Host::write (int position, ParamValue value)
{
    const auto id = parameters[(size_t) position].id;
    controller->setParamNormalized (id, value);
    {
        const std::lock_guard<std::mutex> guard (heardLock);
        heardValues[(size_t) position] = value;
    }
    queueForProcessor (position, value);
}

// nextBlock is the number the next runBlock will take, and that block is the one to carry this
// write, so a report from any earlier block about this parameter is stale. Example: written while
// nextBlock is 7: block 6's report for it is dropped, block 7's is kept.
void Host::queueForProcessor (int position, ParamValue value)
{
    const std::lock_guard<std::mutex> guard (queueLock);
    toProcessor.emplace_back (parameters[(size_t) position].id, value);
    blockTakingWrite[(size_t) position] = nextBlock;
}

// Asks the controller directly, on the calling thread, with no host lock held.
ParamValue Host::controllerValue (int position)
{
    return controller->getParamNormalized (parameters[(size_t) position].id);
}

ParamValue Host::heardValue (int position) const
{
    const std::lock_guard<std::mutex> guard (heardLock);
    return heardValues[(size_t) position];
}

void Host::heard (ParamID id, ParamValue value, bool forwardToProcessor)
{
    // Counted even for ids the host does not know, so lookWhileBlocksHeld notices any report; an
    // unknown id changes nothing else.
    ++reports;
    const auto position = positionOf (id);
    if (position < 0)
        return;
    {
        const std::lock_guard<std::mutex> guard (heardLock);
        heardValues[(size_t) position] = value;
    }
    if (forwardToProcessor)
        queueForProcessor (position, value);
}

void Host::applyBlockReports()
{
    std::vector<Report> reported;
    {
        // Swapped out under queueLock so blocks can keep adding reports while these are applied.
        const std::lock_guard<std::mutex> guard (queueLock);
        reported.swap (fromProcessor);
        // A block that ran before the host's newest value of a parameter reached the
        // processor reported what that value replaces: the processor takes the host's with a
        // later block, so the report is no news (hosts drop such stale output changes).
        reported.erase (std::remove_if (reported.begin(), reported.end(), [this] (const Report& r)
                                        {
                                            const auto position = positionOf (r.id);
                                            return r.block < firstBlockAfterRestore
                                                || (position >= 0 && r.block < blockTakingWrite[(size_t) position]);
                                        }),
                        reported.end());
    }
    // What the processor reported is the controller's value now, as hosts apply it.
    for (const auto& r : reported)
    {
        // Not forwarded to the processor: it produced the value itself.
        controller->setParamNormalized (r.id, r.value);
        heard (r.id, r.value, false);
    }
}

void Host::service (int milliseconds)
{
    // A do-while, so service(0) still turns the loop once. Each turn waits at most 5 ms, so X
    // events, reports and restarts are looked at often. Example: service(12) turns about three
    // times.
    const auto end = nowMs() + milliseconds;
    do
    {
        frame.service ((int) std::clamp<int64> (end - nowMs(), 0, 5));
        drainWindowEvents();
        applyBlockReports();
        // The exchange takes every pending flag at once; flags set while they are handled wait for
        // the next turn.
        if (const auto flags = pendingRestart.exchange (0); flags != 0)
            handleRestart (flags);
    }
    while (nowMs() < end);
}

void Host::restartRequested (int32 flags)
{
    // fetch_or merges requests, so two restarts asked before a turn are handled once, with the
    // union of their flags.
    if ((flags & Vst::kParamTitlesChanged) != 0)
        ++titleRestartsAsked;
    pendingRestart.fetch_or (flags);
}

void Host::handleRestart (int32 flags)
{
    // As hosts do: values changed, every value is read again; titles changed, every
    // parameter's info (a reload, both).
    ++reports;
    // Values are read into a local vector first, so no controller call runs under heardLock.
    if ((flags & (Vst::kParamValuesChanged | Vst::kReloadComponent)) != 0)
    {
        std::vector<ParamValue> values (parameters.size());
        for (size_t i = 0; i < parameters.size(); ++i)
            values[i] = controller->getParamNormalized (parameters[i].id);
        const std::lock_guard<std::mutex> guard (heardLock);
        heardValues = values;
    }
    if ((flags & (Vst::kParamTitlesChanged | Vst::kReloadComponent)) != 0)
    {
        // Each reading of the infos is timed; getTitleReads hands out the times with the count of
        // title restarts asked.
        const auto start = std::chrono::steady_clock::now();
        readParameterInfos();
        const double ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
        titleReads.readMs.push_back (ms);
    }
}

// A copy; asked is filled from the atomic counter at the time of the call.
TitleReads Host::getTitleReads() const
{
    auto reads = titleReads;
    reads.asked = titleRestartsAsked.load();
    return reads;
}

void TitleReads::add (const TitleReads& other)
{
    asked += other.asked;
    readMs.insert (readMs.end(), other.readMs.begin(), other.readMs.end());
}

namespace
{
// What the host itself has not done yet, beside the plug-in's bits (Vst3TestHooks.h).
constexpr int kWritesNotTaken = 1 << 16;       // host writes no block has brought the processor
constexpr int kReportsNotTaken = 1 << 17;      // what blocks reported, not yet applied
// Set while restart flags wait in pendingRestart.
constexpr int kRestartNotHandled = 1 << 18;
constexpr int kToldWhileLooking = 1 << 19;     // the plug-in told the host something during the look
constexpr int kLookNotAnswered = 1 << 20;      // the plug-in's message thread had not run the look by the bound
constexpr int kBlockNotEnded = 1 << 21;        // a block still ran at the bound

// Names for every bit a look can report, in the order inFlightAtLastLook lists them.
const std::pair<int, const char*> inFlightNames[] = {
    { quendaInFlightInstrument, "the simulated instrument's messages to the plug-in" },
    { quendaInFlightHostMidi, "MIDI waiting for the host's next block" },
    { quendaInFlightNotifier, "posts waiting for the event notifier" },
    { quendaInFlightPartPrograms, "part programs waiting for the message thread" },
    { quendaInFlightValues, "values waiting for the host" },
    { quendaInFlightNames, "names waiting for the host, the editor open" },
    { quendaInFlightHostUpdates, "host updates waiting for the change message" },
    { quendaInFlightChangeMessage, "the processor's change message" },
    { kWritesNotTaken, "host writes not yet brought by a block" },
    { kReportsNotTaken, "block reports not yet taken in" },
    { kRestartNotHandled, "a restart not yet handled" },
    { kToldWhileLooking, "the plug-in telling the host something during the look" },
    { kLookNotAnswered, "a look the plug-in's message thread had not run" },
    { kBlockNotEnded, "a block that did not end" },
};
} // namespace

// Repeats until a look finds nothing in flight or the time runs out; on false, lastInFlight holds
// the bits of the last look. If no block runs, the inner wait ends at the deadline.
bool Host::settle (int maxMs)
{
    const auto end = nowMs() + maxMs;
    for (;;)
    {
        // What is under way moves on: the host's loop turns while two more blocks run.
        const auto target = blocksDone.load() + 2;
        while (blocksDone.load() < target && nowMs() < end)
            service (1);
        lastInFlight = lookWhileBlocksHeld (end);
        if (lastInFlight == 0)
            return true;
        if (nowMs() >= end)
            return false;
    }
}

int Host::lookWhileBlocksHeld (int64 end)
{
    // A cut through everything that moves: no block runs, and the look runs on the plug-in's
    // message thread, which then runs nothing else. What the other threads of the plug-in hand
    // on meanwhile is seen where it leaves or where it arrives.
    int found = 0;
    // When the running block does not end in time, the look is skipped and only that is reported.
    if (! holdBlocks (end))
    {
        found = kBlockNotEnded;
    }
    else
    {
        do
        {
            service (0);   // what the last block reported
            // Log entries plus reports count everything the plug-in told the host; a change across
            // the look means it was still speaking.
            const auto toldBefore = (int64) log.size() + reports.load();
            const auto fence = module.postFence();
            int inPlugin = -1;
            // The host's loop keeps turning while the fence is pending, so the plug-in's run-loop
            // handlers and timers keep being serviced until its message thread answers.
            while ((inPlugin = module.fenceInFlight (fence)) < 0 && nowMs() < end)
                service (1);
            found = (inPlugin < 0 ? kLookNotAnswered : inPlugin) | hostInFlight();
            if ((int64) log.size() + reports.load() != toldBefore)
                found |= kToldWhileLooking;
        }
        // The notifier hands its posts on by itself, the blocks held or not; running, the
        // blocks would give it new ones (their notes for the pages).
        while (found == quendaInFlightNotifier && nowMs() < end);
    }
    // Also after a failed hold: holdBlocks set blocksHeld before it waited.
    releaseBlocks();
    return found;
}

int Host::hostInFlight()
{
    int found = pendingRestart.load() != 0 ? kRestartNotHandled : 0;
    const std::lock_guard<std::mutex> guard (queueLock);
    if (! toProcessor.empty())
        found |= kWritesNotTaken;
    if (! fromProcessor.empty())
        found |= kReportsNotTaken;
    return found;
}

// blocksHeld is set first, so no block starts any more, and then the wait is for the one that may
// be running. False on timeout, with blocksHeld left set until releaseBlocks.
bool Host::holdBlocks (int64 untilMs)
{
    std::unique_lock<std::mutex> guard (turnLock);
    blocksHeld = true;
    const std::chrono::steady_clock::time_point until { std::chrono::milliseconds (untilMs) };
    return turnChanged.wait_until (guard, until, [this] { return ! blockRunning; });
}

void Host::releaseBlocks()
{
    {
        const std::lock_guard<std::mutex> guard (turnLock);
        blocksHeld = false;
    }
    // Every audio thread waits on this one condition, each for its own turn, hence notify_all.
    turnChanged.notify_all();
}

// Example: kWritesNotTaken and kBlockNotEnded set give "host writes not yet brought by a block; a
// block that did not end".
std::string Host::inFlightAtLastLook() const
{
    std::string text;
    for (const auto& [bit, name] : inFlightNames)
        if ((lastInFlight & bit) != 0)
            text += (text.empty() ? "" : "; ") + std::string (name);
    return text;
}

// Gives up after 5 s, servicing the host's loop meanwhile.
void Host::waitForBlocks (int count)
{
    const auto target = blocksDone.load() + count;
    const auto end = nowMs() + 5000;
    while (blocksDone.load() < target && nowMs() < end)
        service (1);
}

// The stream's bytes as the component wrote them; whether getState succeeded is not checked.
std::vector<char> Host::saveState()
{
    MemoryStream state;
    component->getState (&state);
    return state.data;
}

bool Host::restoreState (const std::vector<char>& bytes)
{
    MemoryStream state (bytes);
    // The controller gets the state even when the component refused it.
    const bool restored = component->setState (&state) == kResultTrue;
    state.seek (0, IBStream::kIBSeekSet, nullptr);
    controller->setComponentState (&state);
    {
        // What blocks begun before now reported describes the state before the restore: the
        // controller has just read every value from the processor (hosts drop such reports).
        const std::lock_guard<std::mutex> guard (queueLock);
        firstBlockAfterRestore = nextBlock;
    }
    return restored;
}

//==============================================================================
// What a block uses, made once and handed from thread to thread with the turn.
struct Host::AudioBlockState
{
    // One buffer for all four channels: input left, input right, output left, output right.
    // Example: a block of 512 samples gives 2048 floats, the outputs starting at 1024. Both change
    // lists hold every parameter plus 16.
    AudioBlockState (size_t numParameters, int32 blockSize, double sampleRate)
        : samples (4 * (size_t) blockSize, 0.0f), inputChanges (numParameters + 16), outputChanges (numParameters + 16)
    {
        const auto n = (size_t) blockSize;
        inputs[0] = samples.data();
        inputs[1] = samples.data() + n;
        outputs[0] = samples.data() + 2 * n;
        outputs[1] = samples.data() + 3 * n;
        inputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputs;
        outputBus.numChannels = 2;
        outputBus.channelBuffers32 = outputs;
        context.sampleRate = sampleRate;
        context.tempo = 120.0;
        context.timeSigNumerator = 4;
        context.timeSigDenominator = 4;
        context.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid;
    }

    std::vector<float> samples;
    float* inputs[2] {};
    float* outputs[2] {};
    Vst::AudioBusBuffers inputBus, outputBus;
    ParameterChanges inputChanges, outputChanges;
    EventList inputEvents, outputEvents;
    Vst::ProcessContext context {};
    // Reused on every block so that runBlock seldom allocates; block counts this state's blocks
    // and drives the note channel, apart from nextBlock.
    std::vector<std::pair<ParamID, ParamValue>> pending, latest;
    std::unordered_set<ParamID> seen;
    int64 block = 0;
};

void Host::startAudio()
{
    // Setup, activation and processing come before the threads exist, and the block state is made
    // before them because runBlock uses it at once.
    Vst::ProcessSetup setup {};
    setup.processMode = Vst::kRealtime;
    setup.symbolicSampleSize = Vst::kSample32;
    setup.maxSamplesPerBlock = blockSize;
    setup.sampleRate = sampleRate;
    processor->setupProcessing (setup);
    component->setActive (true);
    processor->setProcessing (true);
    audioState = std::make_unique<AudioBlockState> (parameters.size(), blockSize, sampleRate);
    for (int index = 0; index < kAudioThreads; ++index)
        audioThreads.emplace_back ([this, index] { audioLoop (index); });
}

void Host::stopAudio()
{
    // Nothing to do when audio never started, as after a failed creation.
    if (audioThreads.empty())
        return;
    {
        const std::lock_guard<std::mutex> guard (turnLock);
        stopAudioThreads = true;
    }
    turnChanged.notify_all();
    for (auto& thread : audioThreads)
        thread.join();
    audioThreads.clear();
    // The reverse of startAudio, once no thread can run a block.
    processor->setProcessing (false);
    component->setActive (false);
}

void Host::audioLoop (int index)
{
    // The names tell the audio threads apart from the plug-in's threads in logs and in the
    // freezer's list.
    const auto name = "host audio " + std::to_string (index + 1);
    pthread_setname_np (pthread_self(), name.c_str());
    for (;;)
    {
        {
            std::unique_lock<std::mutex> guard (turnLock);
            // Only the thread whose index equals audioTurn runs, and not while blocks are held, so
            // blocks run one at a time on rotating threads. A stop is honoured even while blocks
            // are held.
            turnChanged.wait (guard, [&] { return stopAudioThreads || (audioTurn == index && ! blocksHeld); });
            if (stopAudioThreads)
                return;
            // Set under the lock before it is let go, so a holdBlocks that takes the lock next
            // waits for this block.
            blockRunning = true;
        }
        runBlock();
        {
            const std::lock_guard<std::mutex> guard (turnLock);
            // Hands the turn to the next thread: with three threads, 0 then 1 then 2 then 0 again.
            audioTurn = (index + 1) % kAudioThreads;
            blockRunning = false;
        }
        turnChanged.notify_all();
    }
}

void Host::runBlock()
{
    auto& a = *audioState;
    const auto block = a.block++;
    int64 thisBlock = 0;
    {
        const std::lock_guard<std::mutex> guard (queueLock);
        // The writes and the block number are taken together, so writes queued after this point go
        // to the next block and their blockTakingWrite stamp matches it.
        a.pending.swap (toProcessor);
        thisBlock = nextBlock++;
    }
    // Each parameter once, where the host wrote it last: the processor takes the queue in
    // that order (a controller written after a program comes after it).
    a.inputChanges.clear();
    a.latest.clear();
    a.seen.clear();
    // The backward scan keeps each parameter's last write, newest first; the forward pass then
    // queues them in the order of those last writes. Example: pending A=0.1, B=0.5, A=0.3 gives
    // latest A=0.3, B=0.5 and the queue B=0.5, then A=0.3.
    for (auto write = a.pending.rbegin(); write != a.pending.rend(); ++write)
        if (a.seen.insert (write->first).second)
            a.latest.push_back (*write);
    for (auto write = a.latest.rbegin(); write != a.latest.rend(); ++write)
        a.inputChanges.set (write->first, write->second);
    a.pending.clear();

    // Follows transportPlaying as it is when the block starts.
    if (transportPlaying.load())
        a.context.state |= Vst::ProcessContext::kPlaying;
    else
        a.context.state &= ~Vst::ProcessContext::kPlaying;

    // A note on each block, over the 16 channels, and its note off in the block's middle.
    a.inputEvents.events.clear();
    // Middle C, its channel cycling with the block count, with a note off halfway through the
    // block.
    Vst::Event on {};
    on.type = Vst::Event::kNoteOnEvent;
    on.noteOn.channel = (int16) (block % 16);
    on.noteOn.pitch = 60;
    on.noteOn.velocity = 0.8f;
    on.noteOn.noteId = -1;
    a.inputEvents.addEvent (on);
    Vst::Event off {};
    off.type = Vst::Event::kNoteOffEvent;
    off.sampleOffset = blockSize / 2;
    off.noteOff.channel = on.noteOn.channel;
    off.noteOff.pitch = 60;
    off.noteOff.noteId = -1;
    a.inputEvents.addEvent (off);

    a.outputChanges.clear();
    a.outputEvents.events.clear();

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = blockSize;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &a.inputBus;
    data.outputs = &a.outputBus;
    data.inputParameterChanges = &a.inputChanges;
    data.outputParameterChanges = &a.outputChanges;
    data.inputEvents = &a.inputEvents;
    data.outputEvents = &a.outputEvents;
    data.processContext = &a.context;
    // The result of process is not checked; the timeline advances a full block either way.
    processor->process (data);
    a.context.projectTimeSamples += blockSize;
    a.context.continousTimeSamples += blockSize;

    // Only the last point of each output queue is reported, tagged with the block that made it,
    // for applyBlockReports to filter.
    if (a.outputChanges.used > 0)
    {
        const std::lock_guard<std::mutex> guard (queueLock);
        for (int32 i = 0; i < a.outputChanges.used; ++i)
        {
            const auto& queue = a.outputChanges.queues[(size_t) i];
            if (! queue.points.empty())
                fromProcessor.push_back ({ queue.id, queue.points.back().second, thisBlock });
        }
    }
    // The pause still belongs to this block, with blockRunning set, so a holdBlocks may wait
    // through it; it also spaces the blocks out.
    ++blocksDone;
    std::this_thread::sleep_for (std::chrono::milliseconds (2));
}

//==============================================================================
namespace
{
// X errors are the process's, whichever connection caused them. Hosts keep them from ending
// the process, as toolkits do: the plug-in's window code asks for window-manager atoms that
// a bare X server lacks.
int ignoreXError (Display*, XErrorEvent*)
{
    // The return value is ignored by Xlib; what matters is that the default handler, which ends
    // the process, is not called.
    return 0;
}
} // namespace

bool Host::openEditor (float contentScale)
{
    // A function-local static, so the handler is installed once per process, on the first editor
    // opened.
    static const auto previousHandler = XSetErrorHandler (ignoreXError);
    (void) previousHandler;
    // Opened on first use and kept for the Host's lifetime; the destructor closes it.
    if (display == nullptr)
        display = XOpenDisplay (nullptr);
    auto* d = static_cast<Display*> (display);
    if (d == nullptr)
        return false;

    view = controller->createView (Vst::ViewType::kEditor);
    if (view == nullptr)
        return false;
    if (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        view->release();
        view = nullptr;
        return false;
    }

    // The scale is given before the size is asked and before attaching, so the window is made at
    // the scaled size.
    if (contentScale > 0.0f)
    {
        IPlugViewContentScaleSupport* scaling = nullptr;
        if (view->queryInterface (IPlugViewContentScaleSupport::iid, reinterpret_cast<void**> (&scaling)) == kResultOk
            && scaling != nullptr)
        {
            scaling->setContentScaleFactor (contentScale);
            scaling->release();
        }
    }

    ViewRect size {};
    view->getSize (&size);
    // The window takes the view's size, at least 1 pixel each way since X refuses zero; it is
    // mapped and synced so it exists on the server before the plug-in embeds into it.
    window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, (unsigned) std::max (1, size.getWidth()),
                                  (unsigned) std::max (1, size.getHeight()), 0, 0, 0);
    XMapWindow (d, window);
    XSync (d, False);

    // The frame is set before attaching, so the plug-in can find the run loop and ask for a resize
    // during attached.
    view->setFrame (&frame);
    if (view->attached (reinterpret_cast<void*> (window), kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        view->setFrame (nullptr);
        view->release();
        view = nullptr;
        XDestroyWindow (d, window);
        window = 0;
        return false;
    }
    return true;
}

bool Host::probeEditor()
{
    // A view made, asked its size and released without ever being attached; the size is not used.
    auto* probe = controller->createView (Vst::ViewType::kEditor);
    if (probe == nullptr)
        return false;
    ViewRect size {};
    probe->getSize (&size);
    probe->release();
    return true;
}

void Host::closeEditor()
{
    if (view == nullptr)
        return;
    // removed comes before the frame is taken away, and the frame before the release, the reverse
    // of the order in openEditor.
    view->removed();
    view->setFrame (nullptr);
    {
        // The last editor gone, JUCE starts its own message thread again.
        const ScopedStarterName starting;
        view->release();
    }
    view = nullptr;
    auto* d = static_cast<Display*> (display);
    XDestroyWindow (d, window);
    XSync (d, False);
    window = 0;
}

void Host::resizeWindow (IPlugView* resized, ViewRect& rect)
{
    // The window follows the plug-in's size when there is one; onSize tells the view in any case.
    if (display != nullptr && window != 0)
    {
        XResizeWindow (static_cast<Display*> (display), window, (unsigned) std::max (1, rect.getWidth()),
                       (unsigned) std::max (1, rect.getHeight()));
        XFlush (static_cast<Display*> (display));
    }
    resized->onSize (&rect);
}

void Host::drainWindowEvents()
{
    auto* d = static_cast<Display*> (display);
    if (d == nullptr)
        return;
    // Events are read and discarded so the connection's queue does not grow; none is acted on.
    while (XPending (d) > 0)
    {
        XEvent event;
        XNextEvent (d, &event);
    }
}
} // namespace rawvst3

