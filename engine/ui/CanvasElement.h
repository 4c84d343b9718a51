#pragma once

namespace eng {

class Canvas;
class DrawList;

struct CanvasDrawContext {
    const Canvas* canvas = nullptr;
    float scaleFactor = 1.0f;  // screen pixels per canvas unit
    float alpha = 1.0f;        // product of the CanvasGroup alphas above
};

// Anything a canvas draws while it walks its tree (graphics, UI particles).
class CanvasElement {
public:
    virtual ~CanvasElement() = default;
    virtual void DrawInCanvas(DrawList& list, const CanvasDrawContext& context) const = 0;
};

}  // namespace eng
