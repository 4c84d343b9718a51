#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class Camera;
class RectTransform;
} // namespace eng

// Where the no-internet banner slides in: at the top edge of the screen. Over menus and popups it
// simply lies on top; while a level is on screen it makes room for itself instead of covering
// anything: the level's top bar moves down by the banner's visible height and the picture's view
// gives up the same strip at its top (the whole picture is still shown, a little smaller), so
// neither the HUD nor the scene being searched is hidden. The room follows the banner's slide.
class NoInternetBannerSlot : public eng::Component
{
public:
    eng::Ref<eng::RectTransform> banner;        // the strip that slides
    eng::Ref<eng::RectTransform> levelTopBar;   // the level's top container (shown while a level is up)
    eng::Ref<eng::RectTransform> levelTopBarContent;  // what moves down inside it: the bar itself
    eng::Ref<eng::Camera> levelCamera;          // the camera that draws the picture

    // True while a level is on screen (its top bar up, no start or pause menu over it).
    bool InPlay() const;
    // Canvas units the banner takes from the top of the screen now (0 when it is away).
    float Room() const;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void applyRoom(float room);

    float mAppliedRoom = 0.0f;
    float mBarBaseY = 0.0f;
    bool mBarBaseKnown = false;
};
