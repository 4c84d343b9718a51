/*
 * Keeps the started tasks in one list and drives their coroutines. Starting a task adds an entry
 * and runs its code up to the first wait; after that, the once-per-frame pass asks the waiting
 * entries whether their wait is over and resumes those that are ready. An entry dies in two steps:
 * Release detaches it from its host and frees the coroutine frame, then Compact drops the empty
 * entry. Task code and destructors may start or stop tasks, so the loops that can run them go by
 * index and hold the iterating count up.
 */
#include "engine/tasks/TaskScheduler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/Component.h"
#include "engine/tasks/TaskEntry.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace eng {
namespace {

using detail::TaskEntry;

struct SchedulerState {
    // Held by pointer, so that a TaskEntry* and the one stored in the promise stay valid when the
    // vector grows while a task runs.
    std::vector<std::unique_ptr<TaskEntry>> entries;
    // Starts at 1 because id 0 means "no task".
    uint64_t nextId = 1;
    // Depth of the loops now walking the entries; above 0, Compact leaves the list alone so that
    // their indices hold.
    int iterating = 0;
};

SchedulerState s_sched;
const bool s_registered = StaticState::Register([] { TaskScheduler::Reset(); }, -90);

// Game time accumulates in steps of 1/60 s; a wait that ends "at" a frame must not slip to the
// next one by a rounding error.
constexpr double kTimeSlack = 1e-6;

// Drops entries whose frame is gone and keeps the order of the rest. A running entry stays, since
// Resume still uses it after the coroutine returns.
void Compact()
{
    if (s_sched.iterating > 0)
        return;
    auto& v = s_sched.entries;
    size_t out = 0;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i]->root.valid() || v[i]->running)
            v[out++] = std::move(v[i]);
    v.resize(out);
}

TaskEntry* FindEntry(const Component* host, TaskHandle handle)
{
    for (auto& e : s_sched.entries)
        if (e->id == handle.id)
            return e->host == host ? e.get() : nullptr;
    return nullptr;
}

bool IsReady(TaskEntry* e, int frame, double now, double real)
{
    if (e->frame >= frame)
        return false; // every wait lasts at least until the next frame
    switch (e->wait) {
    case TaskEntry::Wait::None: return false;
    case TaskEntry::Wait::NextFrame: return true;
    case TaskEntry::Wait::GameSeconds: return now + kTimeSlack >= e->until;
    case TaskEntry::Wait::RealSeconds: return real + kTimeSlack >= e->until;
    // An empty predicate never ends an Until wait, but ends a While wait at the first check.
    case TaskEntry::Wait::Until: return e->predicate && e->predicate();
    case TaskEntry::Wait::While: return !e->predicate || !e->predicate();
    }
    return false;
}

} // namespace

// Can run twice for one task: when stopped from its own code it is just detached and marked, and
// Resume calls again once that code has suspended. The host test keeps mTaskCount from dropping
// twice.
void TaskScheduler::Release(TaskEntry* e)
{
    if (e->host) {
        --e->host->mTaskCount;
        e->host = nullptr;
    }
    e->stopped = true;
    if (e->running)
        return; // its frame is freed when its code reaches the next wait
    // Moved out first, so the entry already counts as dead if a destructor reaches the scheduler
    // again. The closing Compact may delete e, so a caller must not touch it afterwards unless
    // iterating is above 0.
    Task doomed = std::move(e->root);
    e->leaf = {};
    e->predicate = nullptr;
    doomed.Reset(); // runs the destructors of the task's locals; they may start or stop tasks
    Compact();
}

void TaskScheduler::Resume(TaskEntry* e)
{
    // Tasks nest: one that starts another becomes current again when the inner one returns.
    TaskEntry* previous = TaskEntry::current;
    TaskEntry::current = e;
    e->running = true;
    e->wait = TaskEntry::Wait::None;
    e->predicate = nullptr;
    std::coroutine_handle<> h = std::exchange(e->leaf, {});
    h.resume();
    e->running = false;
    TaskEntry::current = previous;
    // The fault and its handler are taken out before Release, which may delete the entry.
    const std::exception_ptr fault = std::exchange(e->exception, {});
    TaskFaultHandler onFault = fault ? std::move(e->onFault) : TaskFaultHandler{};
    if (e->finished || e->stopped)
        Release(e);
    if (!fault)
        return;
    try {
        std::rethrow_exception(fault);
    } catch (const std::exception& ex) {
        Log::Error(std::string("[Task] stopped by an exception: ") + ex.what());
    } catch (...) {
        Log::Error("[Task] stopped by an unknown exception");
    }
    if (!onFault)
        return;
    // The handler is the flow's failure path; a fault of its own must not escape into the frame loop.
    try {
        onFault(fault);
    } catch (const std::exception& ex) {
        Log::Error(std::string("[Task] the fault handler threw: ") + ex.what());
    } catch (...) {
        Log::Error("[Task] the fault handler threw an unknown exception");
    }
}

TaskHandle TaskScheduler::Start(Component* host, Task task, TaskFaultHandler onFault)
{
    if (!task.valid())
        return {};
    auto entry = std::make_unique<TaskEntry>();
    TaskEntry* e = entry.get();
    e->id = s_sched.nextId++;
    e->host = host;
    e->root = std::move(task);
    e->onFault = std::move(onFault);
    e->root.handle().promise().entry = e;
    e->leaf = e->root.handle();
    e->frame = Time::frameCount();
    ++host->mTaskCount;
    // Listed before it runs, so that a StopAllFor made from its first stretch of code finds it.
    s_sched.entries.push_back(std::move(entry));
    const TaskHandle handle{e->id};
    // A task that ends without waiting may already be deleted when this returns, which is why the
    // handle was copied out before.
    Resume(e);
    return handle;
}

void TaskScheduler::Stop(const Component* host, TaskHandle handle)
{
    if (TaskEntry* e = FindEntry(host, handle))
        Release(e);
}

void TaskScheduler::StopAllFor(Component* host)
{
    ++s_sched.iterating;
    // The size is read afresh each turn, so a task that a destructor starts on this host is
    // stopped too; the host's count ends the search early.
    for (size_t i = 0; i < s_sched.entries.size() && host->mTaskCount > 0; ++i) {
        TaskEntry* e = s_sched.entries[i].get();
        if (e->host == host)
            Release(e);
    }
    --s_sched.iterating;
    Compact();
}

bool TaskScheduler::IsRunning(const Component* host, TaskHandle handle)
{
    const TaskEntry* e = FindEntry(host, handle);
    return e != nullptr && !e->stopped && !e->finished && e->root.valid();
}

void TaskScheduler::ResumeAll()
{
    const int frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double real = Time::realtimeSinceStartupAsDouble();
    ++s_sched.iterating;
    // Tasks started during this pass are appended and reached here, but their frame equals the
    // current one, so IsReady holds them back.
    for (size_t i = 0; i < s_sched.entries.size(); ++i) {
        TaskEntry* e = s_sched.entries[i].get();
        if (!e->root.valid() || e->stopped || e->running)
            continue;
        bool ready = false;
        try {
            ready = IsReady(e, frame, now, real);
        } catch (const std::exception& ex) {
            Log::Error(std::string("[Task] wait condition threw: ") + ex.what());
            Release(e);
            continue;
        }
        if (ready && e->root.valid() && !e->stopped)
            Resume(e);
    }
    --s_sched.iterating;
    Compact();
}

double TaskScheduler::SecondsUntilNextTimedWake()
{
    const double now = Time::timeAsDouble();
    const double real = Time::realtimeSinceStartupAsDouble();
    const double scale = Time::timeScale();
    double soonest = 1e9;
    for (auto& e : s_sched.entries) {
        if (!e->root.valid() || e->stopped || e->running)
            continue;
        switch (e->wait) {
        case TaskEntry::Wait::None: break;
        case TaskEntry::Wait::GameSeconds:
            // Converts game time to real time: 2 game seconds left at scale 0.5 are 4 real ones.
            // At scale 0 the wait cannot end, so it is skipped.
            if (scale > 0) soonest = std::min(soonest, std::max(0.0, (e->until - now) / scale));
            break;
        case TaskEntry::Wait::RealSeconds: soonest = std::min(soonest, std::max(0.0, e->until - real)); break;
        default: break;
        }
    }
    return soonest;
}

size_t TaskScheduler::runningCount()
{
    size_t n = 0;
    for (auto& e : s_sched.entries)
        n += (e->root.valid() && !e->stopped) ? 1 : 0;
    return n;
}

void TaskScheduler::Reset()
{
    ++s_sched.iterating;
    for (size_t i = 0; i < s_sched.entries.size(); ++i)
        Release(s_sched.entries[i].get());
    --s_sched.iterating;
    Compact();
    // Inside an outer pass the entries stay, because that loop still uses them. nextId runs on, so
    // an old handle matches no later task.
    if (s_sched.iterating == 0)
        s_sched.entries.clear();
}

} // namespace eng
