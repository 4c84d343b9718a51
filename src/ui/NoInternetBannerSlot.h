#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class RectTransform;
}

// Where the no-internet banner slides in: at the top edge over menus and popups, and just under
// the level's top bar while a level is played, so it never hides the level number, the timer or
// the pause button. It moves the object it sits on (the banner's parent strip).
class NoInternetBannerSlot : public eng::Component
{
public:
    eng::Ref<eng::RectTransform> levelTopBar;
    float playOffset = 0.0f;  // canvas units down from the top edge during play

    // True while a level is on screen with no menu or popup over it.
    bool InPlay() const;

protected:
    void LateUpdate() override;
};
