#pragma once
// Book-keeping of one started task (internal to the task scheduler and the awaitables).
#include "engine/tasks/Task.h"

#include "engine/tasks/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>

namespace eng {
class Component;
}

namespace eng::detail {

struct TaskEntry {
    enum class Wait { None, NextFrame, GameSeconds, RealSeconds, Until, While };

    uint64_t id = 0;
    Component* host = nullptr;
    Task root;
    std::coroutine_handle<> leaf;
    Wait wait = Wait::None;
    double until = 0;
    int frame = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool finished = false;
    bool stopped = false;
    // What left the outermost task, and who is told.
    std::exception_ptr exception;
    TaskFaultHandler onFault;

    // The task whose code is running right now on this thread (null outside tasks).
    static TaskEntry* current;
    void Suspend(std::coroutine_handle<> h, Wait kind);
    // The running task, or null with a logged error naming the wait.
    static TaskEntry* CurrentOrComplain(const char* what);
};

} // namespace eng::detail
