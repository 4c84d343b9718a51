/*
 * Declares a score label that is driven by events rather than polled; the last value shown is kept
 * in mCurVal, even when no text is attached.
 */
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

namespace eng {
class Image;
}
class GlowText;

// The level's stars in the HUD.
class StarsScoreText : public eng::Component
{
public:
    static constexpr const char* kFormat = "{0}";

    eng::Ref<GlowText> starsText;
    eng::Ref<eng::Image> icon;
    int32_t mCurVal = 0;
    eng::Tween seq;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void show(int value);
};
