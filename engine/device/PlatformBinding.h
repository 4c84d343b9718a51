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
    // A frame is drawn only where it differs from the one on screen, and not at all while the
    // window is hidden. shouldRender, when given, can skip drawing a frame nobody will see
    // (headless runs draw only the frames they save); mustRender makes a frame drawn whole even
    // when nothing changed (a screenshot is to be taken of it).
    static void Attach(Engine& engine, Platform& platform, std::function<void()> afterRender = {},
                       std::function<bool()> shouldRender = {}, std::function<bool()> mustRender = {});
};

}  // namespace eng
