#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/render/Rect.h"

namespace eng {

class Camera;
class DrawList;

// Something the cameras draw in the world: sprites, particles. Sorted by sorting order, then by
// depth (larger z is farther, drawn first), then by creation (later drawn on top).
class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);

    int sortingOrder = 0;
    // Cameras draw the renderers whose layer bit is in their culling mask.
    int layer = 0;

    // World-space bounds, for culling.
    virtual Rect WorldBounds() const = 0;
    virtual void DrawWorld(DrawList& list, const Camera& camera) const = 0;
    // A renderer inside a UI canvas is drawn by the canvas instead.
    virtual bool drawnByCanvas() const { return false; }

    // Ordering of the draw: true when a is drawn before (behind) b.
    static bool DrawsBefore(const Renderer* a, const Renderer* b);
    // Enabled renderers, in no particular order.
    static const std::vector<Renderer*>& all();
    long long serial() const { return mSerial; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    long long mSerial = 0;
};

}  // namespace eng
