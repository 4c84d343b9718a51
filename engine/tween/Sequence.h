#pragma once
// A timeline of tweens, intervals and callbacks played as one tween. Tweens added to a sequence
// are played by it (their own delay offsets them inside it); add them right after creating them.
//   Sequence s = Sequence::Create();
//   s.Append(a).Join(b).AppendInterval(0.2f).AppendCallback([] {...}).Insert(0.5f, c);
#include "engine/tween/Tween.h"

namespace eng {

class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // After everything added so far.
    Sequence& Append(Tween tween);
    // At the same start as the last tween appended or joined (0 when none).
    Sequence& Join(Tween tween);
    // At an absolute time in the sequence.
    Sequence& Insert(float atPosition, Tween tween);
    // Before everything added so far (which moves later by the tween's length).
    Sequence& Prepend(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

    Sequence& SetEase(Ease ease, float overshoot = 1.70158f) { Tween::SetEase(ease, overshoot); return *this; }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetUpdate(bool independentUpdate) { Tween::SetUpdate(independentUpdate); return *this; }
    Sequence& SetAutoKill(bool autoKill) { Tween::SetAutoKill(autoKill); return *this; }
    Sequence& SetTarget(const void* target) { Tween::SetTarget(target); return *this; }
    Sequence& SetLink(const Object* object) { Tween::SetLink(object); return *this; }
    Sequence& OnStart(std::function<void()> cb) { Tween::OnStart(std::move(cb)); return *this; }
    Sequence& OnUpdate(std::function<void()> cb) { Tween::OnUpdate(std::move(cb)); return *this; }
    Sequence& OnStepComplete(std::function<void()> cb) { Tween::OnStepComplete(std::move(cb)); return *this; }
    Sequence& OnComplete(std::function<void()> cb) { Tween::OnComplete(std::move(cb)); return *this; }

private:
    friend class Tweens;
    explicit Sequence(detail::TweenCore* core) : Tween(core) {}
    bool Adopt(Tween& tween, const char* what);
};

} // namespace eng
