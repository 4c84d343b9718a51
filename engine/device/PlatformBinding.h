#pragma once

#include <functional>

namespace eng {

class Engine;
class Platform;

// Plugs a platform into the engine's frame: OS events and touches at the start, pointer
// dispatch after them, the render pipeline and present at the end; focus changes reach every
// component. afterRender runs between drawing and presenting (the moment to read the frame).
class PlatformBinding {
public:
    // shouldRender, when given, can skip drawing a frame nobody will see (headless runs draw only
    // the frames they save).
    static void Attach(Engine& engine, Platform& platform, std::function<void()> afterRender = {},
                       std::function<bool()> shouldRender = {});
};

}  // namespace eng
