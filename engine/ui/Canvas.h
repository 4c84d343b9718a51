#pragma once

#include <vector>

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/render/Camera.h"

namespace eng {

class DrawList;
class GameObject;
class RectTransform;

// The root of a screen-overlay UI. Its object needs a RectTransform; the canvas keeps that
// rectangle covering the screen in canvas units (see CanvasScaler) with its lower-left corner at
// the world origin, so a UI element's world position is its canvas position. Canvases draw after
// the scene cameras, in ascending sort order.
class Canvas : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas& other) = default;

    int sortOrder = 0;
    // The UI camera: kept looking at the whole canvas (half its height as orthographic size,
    // centred on it), so projecting a UI element's world position with it gives its screen point.
    Ref<Camera> uiCamera;

    // Screen pixels per canvas unit.
    float scaleFactor() const { return mScaleFactor; }
    Vector2 size() const { return mSize; }
    // Brings the canvas rectangle in line with the screen and the scaler. Cheap when nothing changed.
    void Refresh();

    Vector2 ScreenToCanvas(Vector2 screen) const { return screen / mScaleFactor; }
    Vector2 CanvasToScreen(Vector2 canvasPoint) const { return canvasPoint * mScaleFactor; }

    // Enabled canvases, ascending sort order (ties: first enabled first).
    static std::vector<Canvas*> allCanvases();
    // Draws every canvas; installed as the render pipeline's overlay.
    static void DrawAll(DrawList& list);
    // The object of the topmost raycast target under a screen point, or null; installed as the
    // pointer dispatcher's UI test.
    static GameObject* RaycastAll(Vector2 screen);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the layout current even on frames that are not drawn.
    void LateUpdate() override { Refresh(); }

private:
    float mScaleFactor = 1.0f;
    Vector2 mSize{1080.0f, 1920.0f};
};

}  // namespace eng
