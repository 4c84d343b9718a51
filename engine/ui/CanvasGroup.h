#pragma once

#include "engine/objects/Component.h"

namespace eng {

// Fades and switches off the input of a whole branch of the UI.
class CanvasGroup : public Component {
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup& other) = default;

    float alpha = 1.0f;
    bool interactable = true;    // controls below respond to presses
    bool blocksRaycasts = true;  // graphics below can be hit at all

    // Combined over the object and its parents.
    static float AlphaOf(const GameObject* go);
    static bool InteractableAt(const GameObject* go);
    static bool BlocksRaycastsAt(const GameObject* go);
};

}  // namespace eng
