#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace eng {

class Camera;
class GameObject;

// What a pointer handler learns about a press, drag or release.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 pressPosition;  // where the press began
    Vector2 delta;          // movement this frame
    Vector3 worldPosition;  // for presses on the scene: the point under the finger in world units
    bool onUI = false;      // the press went to the UI
    Camera* pressCamera = nullptr;   // the camera that turned the press into a world point
    GameObject* pressObject = nullptr;    // the object that got the press
    GameObject* currentObject = nullptr;  // the object under the pointer now (same kind of hit)
};

}  // namespace eng
