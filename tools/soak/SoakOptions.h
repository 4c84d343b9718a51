#pragma once

#include <cstdint>
#include <string>

// What both soaks need: the game to run, a data folder of their own, how much to do, and the dice.
struct SoakOptions {
    std::string gameExe;
    std::string dataDir;
    int count = 25;          // kill cycles, or levels for the fault soak
    std::uint32_t seed = 1;
    bool verbose = false;
};
