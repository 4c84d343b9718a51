#pragma once

#include "AppOptions.h"

// The composition root: paths, seed, the one backend, the engine loop, the scene to run.
class App {
public:
    static int Run(const AppOptions& options);
};
