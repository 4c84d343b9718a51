#pragma once

#include <functional>

#include "engine/core/Vector2.h"

namespace eng {

class Camera;
class GameObject;

// Turns this frame's touches into pointer events. A press is offered to the UI first (the
// topmost raycast target); if the UI takes none, the gameplay camera turns the screen point into
// a world point and the frontmost enabled collider under it gets the press. The release goes to
// the object that got the press, wherever the pointer is then.
class PointerDispatcher {
public:
    // Called by the frame loop after Input::BeginFrame.
    static void Dispatch();

    // The UI's hit test: the object of the topmost raycast target under a screen point, or null.
    using UiRaycast = std::function<GameObject*(Vector2 screen)>;
    static void SetUiRaycast(UiRaycast raycast);

    // The camera that looks at the scene. Unset, the frontmost enabled camera with a non-empty
    // culling mask whose viewport holds the point is used.
    static void SetWorldCamera(Camera* camera);
    static Camera* worldCamera();
    static Camera* CameraAt(Vector2 screen);

    // The scene object a press at this point would go to (no UI check). Null when none.
    static GameObject* WorldHit(Vector2 screen, Camera** cameraOut = nullptr);
    // True while the finger's press belongs to the UI (so scene panning can ignore it).
    static bool IsPressOnUI(int fingerId);
    static bool IsPressed(int fingerId);

    static void Reset();
};

}  // namespace eng
