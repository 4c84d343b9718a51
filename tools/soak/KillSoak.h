#pragma once

#include "SoakOptions.h"

// Starts the game headless on autoplay, kills it with SIGKILL after a random 0.2-3 s (a third of the
// kills instead right after the store charges a payment, in the coin flight), starts it again, and
// checks the data folder after every cycle, purchases included. True when no cycle found a problem.
class KillSoak
{
public:
    explicit KillSoak(SoakOptions options) : mOptions(std::move(options)) {}
    bool Run();

private:
    SoakOptions mOptions;
};
