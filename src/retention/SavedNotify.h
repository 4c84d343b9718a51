#pragma once

#include <cstdint>
#include <string>

// One reminder of the last handed-over plan, as saved: its fire time (ticks), id and day index.
struct SavedNotify {
    int64_t Ticks = 0;
    std::string ID;
    int Day = 0;
};
