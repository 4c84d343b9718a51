#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class RectTransform;
}

// One zone of the multiplier bar, worth its multiplier while the cursor is over it.
class FinishScreenMultiplyPanelZone : public eng::Component
{
public:
    int mMultiplier = 1;

    int Multiplier() const { return mMultiplier; }
    eng::RectTransform* RT();

private:
    eng::Ref<eng::RectTransform> mRT;
};
