/*
 * Declares the timer display, which is also the tutorial's timer target through ITimerTutor. Its
 * colour has two writers, the flash and the plain update, and mIsDeltaAnim decides between them.
 */
#pragma once

#include "game/gameplay/ITimerTutor.h"

#include "engine/core/Color.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

namespace eng {
class Image;
}
class GlowText;

// The level timer "m:ss". A drop of 4 seconds or more (a miss penalty, not the tick) flashes red.
class TimerText : public eng::Component, public ITimerTutor
{
public:
    static constexpr int kFlashMinDrop = 4;

    // Set in Awake and cleared in OnDestroy, so it may be null.
    static TimerText* instance;

    eng::Ref<eng::Image> icon;
    eng::Ref<GlowText> text;
    eng::Ref<eng::Image> tutorBackImg;
    eng::Color defColor = eng::Color::white();
    eng::Color redColor{1.0f, 0.0f, 0.0f, 1.0f};
    int32_t mTimerSecs = 0;
    // True while the red flash runs; cleared on completion, on disable and on enable.
    bool mIsDeltaAnim = false;
    eng::Tween mTutorSeq;
    eng::Tween mDecreaseAnimSeq;
    eng::Tween seq;
    eng::Tween dangerSeq;

    void StartTutorAnim() override;
    void updateTimer(int secs);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
