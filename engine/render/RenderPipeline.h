#pragma once

#include <functional>

#include "engine/core/Color.h"

namespace eng {

class DrawList;

// One frame's drawing: every enabled camera by depth (its renderers, culled to its view and
// clipped to its viewport), then the overlay drawn by the UI (canvases in sort order).
class RenderPipeline {
public:
    static void RenderFrame();

    // The UI layer registers its drawing here, so render does not depend on ui.
    static void SetOverlayPass(std::function<void(DrawList&)> pass);
    static Color clearColor;

    // Figures of the last frame.
    static int lastDrawCalls();
    static int lastRenderersDrawn();
};

}  // namespace eng
