#pragma once

#include <functional>
#include <string>

#include "AppOptions.h"

namespace eng {
class HeadlessInputScript;
class Platform;
}  // namespace eng

// What a scene builder gets from the app: the options, the platform, the input script when
// headless, and a way to save the next rendered frame as <screenshot dir>/<name>.png.
struct AppContext {
    const AppOptions& options;
    eng::Platform& platform;
    eng::HeadlessInputScript* script = nullptr;
    std::function<void(const std::string& name)> requestScreenshot;
};
