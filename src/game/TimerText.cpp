/*
 * Shows the remaining time as minutes and seconds and flashes the label when the time drops
 * sharply. Timer events lead to updateTimer, which compares the new value with the last one shown.
 * The flag mIsDeltaAnim keeps ordinary ticks from overwriting the colour while a flash runs. The
 * tutorial highlight is a separate tween on its own image.
 */
#include "game/TimerText.h"

#include "core/GlobalGameData.h"
#include "ui/GlowText.h"

#include "engine/core/Format.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

TimerText* TimerText::instance = nullptr;

namespace {
const bool s_registered = eng::StaticState::Register([] { TimerText::instance = nullptr; });
}

void TimerText::Awake()
{
    eng::SingleInstance<TimerText>::Take(instance, this);
    GlobalGameData::OnTimerUpdateEvent.Remove(this);
    GlobalGameData::OnTimerUpdateEvent.Add(this, [this](int secs) { updateTimer(secs); });
    // Stored before the first update so that the previous and new values are equal and the label
    // doesn't flash on creation.
    mTimerSecs = GlobalGameData::Timer();
    updateTimer(mTimerSecs);
}

void TimerText::OnEnable()
{
    mIsDeltaAnim = false;
    updateTimer(GlobalGameData::Timer());
}

void TimerText::OnDisable()
{
    mDecreaseAnimSeq.Kill();
    // Cleared by hand because the flag is otherwise reset only when the flash completes; left set,
    // it would block the default colour.
    mIsDeltaAnim = false;
}

void TimerText::OnDestroy()
{
    GlobalGameData::OnTimerUpdateEvent.Remove(this);
    mTutorSeq.Kill();
    mDecreaseAnimSeq.Kill();
    seq.Kill();
    dangerSeq.Kill();
    eng::SingleInstance<TimerText>::Release(instance, this);
}

void TimerText::updateTimer(int secs)
{
    const int prev = mTimerSecs;
    mTimerSecs = secs;
    GlowText* glow = text.Get();
    // 125 seconds gives 125 / 60 = 2 and 125 % 60 = 5, shown as 2:05.
    if (glow)
        glow->SetText(eng::Format("{0:D1}:{1:D2}", secs / 60, secs % 60));
    // The text above is updated in any case; only the flash needs an active object and a label to
    // colour. It takes 1 s in all: 0.05 s to red, 0.95 s back.
    if (prev - secs >= kFlashMinDrop && gameObject()->activeInHierarchy() && glow && glow->mainText) {
        mDecreaseAnimSeq.Kill();
        mIsDeltaAnim = true;
        // The tween callbacks hold a reference they test on each use, so a label that goes away
        // mid-flash is skipped.
        eng::Ref<eng::TextLabel> label = glow->mainText;
        auto getter = [label] { return label ? label->color : eng::Color::white(); };
        auto setter = [label](eng::Color c) {
            if (label)
                label->color = c;
        };
        eng::Sequence s = eng::Sequence::Create();
        s.Append(eng::Tweens::To(getter, setter, redColor, 0.05f).SetEase(eng::Ease::Linear));
        s.Append(eng::Tweens::To(getter, setter, defColor, 0.95f).SetEase(eng::Ease::Linear));
        s.OnComplete([this] { mIsDeltaAnim = false; });
        s.SetLink(this);
        mDecreaseAnimSeq = s;
    }
    if (!mIsDeltaAnim && glow)
        glow->SetColor(defColor);
}

void TimerText::StartTutorAnim()
{
    mTutorSeq.Kill();
    eng::Image* back = tutorBackImg.Get();
    if (!back)
        return;
    back->gameObject()->SetActive(true);
    back->color.a = 0.0f;
    eng::Ref<eng::Image> ref = back;
    auto getter = [ref] { return ref ? ref->color.a : 0.0f; };
    auto setter = [ref](float a) {
        if (ref)
            ref->color.a = a;
    };
    eng::Sequence pair = eng::Sequence::Create();
    pair.Append(eng::Tweens::To(getter, setter, 1.0f, 1.0f).SetEase(eng::Ease::OutSine));
    pair.Append(eng::Tweens::To(getter, setter, 0.0f, 1.0f).SetEase(eng::Ease::InSine));
    // Each loop is 1 s in and 1 s out, so the highlight pulses for 8 s before its object is
    // switched off.
    pair.SetLoops(4);
    pair.OnComplete([ref] {
        if (ref)
            ref->gameObject()->SetActive(false);
    });
    mTutorSeq = pair;
}
