#pragma once
#include <cstdint>

namespace eng {

// Identifies a started task; a default-constructed handle is "no task".
struct TaskHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

} // namespace eng
