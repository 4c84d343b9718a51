#pragma once

#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <vector>

namespace eng {
class Button;
class Image;
} // namespace eng

// The five stars of the rate prompt: a tap on star i reports i + 1 stars and fills the stars up to
// it one after the other (or empties those above it), 0.1 s each.
class RateGameScreen_StarsController : public eng::Component
{
public:
    static constexpr float kStarStepSecs = 0.1f;

    eng::Event<int> OnStarClickedEvent;
    eng::Event<> On5StarAnimCompleteEvent;
    std::vector<eng::Ref<eng::Button>> starBtns;
    std::vector<eng::Ref<eng::Image>> starFillImgs;
    eng::Tween seq;
    bool nowAnim = false;

    void ResetAll();
    // Fills stars 0..n (or empties those above n); the fifth star raises On5StarAnimCompleteEvent when done.
    void AnimateToStar(int n);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void animDone(int n);
    bool mWired = false;
};
