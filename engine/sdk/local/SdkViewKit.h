#pragma once
// The few building blocks the SDK stand-ins draw their own views with (test ads, the store's sheet):
// plain rectangles and flat colour fills, no game art.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace eng {

class GameObject;
class Image;
class RectTransform;

namespace sdkview {

RectTransform* AddRect(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                       Vector2 offsetMax);
Image* AddFill(RectTransform* rt, Color color);

}  // namespace sdkview
}  // namespace eng
