#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <vector>

namespace eng {
class RectTransform;
}

// Keeps the level HUD clear of a banner ad along the bottom edge: the band this sits on (the
// holder of the bottom bar) rises by the banner's height while one shows, and each element in
// `stretchedAbove` (the middle of the HUD) gives up as much at its bottom.
class BannerSafeArea : public eng::Component
{
public:
    std::vector<eng::Ref<eng::RectTransform>> stretchedAbove;

    // The banner height the HUD is laid out for now, canvas units.
    float AppliedHeight() const { return mApplied; }

protected:
    void LateUpdate() override;

private:
    void apply(float height);

    float mApplied = 0.0f;
};
