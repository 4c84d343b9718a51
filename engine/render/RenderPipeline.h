#pragma once

#include <functional>

#include "engine/core/Color.h"

namespace eng {

class DrawList;
class FrameRecord;

// One frame's drawing: every enabled camera by depth (its renderers, culled to its view and
// clipped to its viewport), then the overlay drawn by the UI (canvases in sort order).
class RenderPipeline {
public:
    // Draws the whole frame, whatever the device shows.
    static void RenderFrame();
    // Draws the frame only where it differs from the one the device shows: not at all when it is
    // the same, only the changed rectangles where the device keeps its last frame, else the whole
    // frame. False when nothing was drawn (there is nothing new to present).
    static bool RenderChanged();
    // What the device shows can no longer be trusted (a window exposed, restored or resized): the
    // next frame is drawn whole.
    static void ForgetShownFrame();

    // The UI layer registers its drawing here, so render does not depend on ui.
    static void SetOverlayPass(std::function<void(DrawList&)> pass);
    static Color clearColor;

    // Figures of the last frame.
    static int lastDrawCalls();
    static int lastRenderersDrawn();
    // Frames actually drawn (whole or in part) since the process started, for the idle figures.
    static long long framesDrawn();
    // Rectangles the last drawn frame was drawn in; 0 when it was drawn whole.
    static int lastPartialRects();
    // The frame last drawn, as recorded (for the benchmarks' floor: what it needed at the least).
    static const FrameRecord& shownFrame();
    // Partial redraws can be turned off to compare them with whole frames.
    static void SetPartialRedrawEnabled(bool enabled);
};

}  // namespace eng
