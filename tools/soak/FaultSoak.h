#pragma once

#include "SoakOptions.h"

// Plays levels headless with the game's fault injection on (--faults), killing the game and
// resuming every ~50 levels, and reads the soak watch's report of every level. True when every
// invariant held: no failure reported by the watch, no hang, every run ended or was killed by us,
// and the data folder checks passed after every run.
class FaultSoak
{
public:
    explicit FaultSoak(SoakOptions options) : mOptions(std::move(options)) {}
    bool Run();

private:
    SoakOptions mOptions;
};
