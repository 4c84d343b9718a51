#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <array>

namespace eng {
class RectTransform;
}

// The four-dot "loading" animation: the last dot jumps to the front while the others move one
// slot on, looping for ever.
class ImagePreloader : public eng::Component
{
public:
    static constexpr std::array<float, 4> DotSlots = {-24.0f, -8.0f, 8.0f, 24.0f};

    std::array<eng::Ref<eng::RectTransform>, 4> dotsTr;
    bool isAutoPlay = true;

    void StartAnim();
    void StopAnim();
    bool IsPlaying() const { return seq.IsPlaying(); }

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void PlaceDots();

    eng::Sequence seq;
    bool mWasEnabled = false;
};
