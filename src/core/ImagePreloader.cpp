/*
 * Loops a loading animation built as one tween sequence. The first enable can start it; each start
 * puts the dots on their slots, moves the last to the front and the rest one slot on, then snaps
 * them all back for the next round.
 */
#include "core/ImagePreloader.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr float kMove = 0.8f;
constexpr float kShrink = 0.2f;
constexpr float kGrowDelay = 0.6f;
constexpr float kGrow = 0.1f;
constexpr float kFade = 0.2f;

eng::Tween MoveX(eng::RectTransform* dot, float x, float duration)
{
    return eng::Tweens::To([dot] { return dot->anchoredPosition(); },
                           [dot](eng::Vector2 p) { dot->SetAnchoredPosition(p); }, eng::Vector2{x, 0.0f}, duration)
        .SetEase(eng::Ease::Linear)
        .SetTarget(dot)
        .SetLink(dot);
}

eng::Tween Fade(eng::RectTransform* dot, eng::Graphic* graphic, float alpha, float duration)
{
    return eng::Tweens::To([graphic] { return graphic->color.a; }, [graphic](float a) { graphic->color.a = a; }, alpha,
                           duration)
        .SetTarget(dot)
        .SetLink(dot);
}

} // namespace

void ImagePreloader::OnEnable()
{
    // Only the first enable starts the animation by itself; after that, StartAnim has to be
    // called.
    if (!mWasEnabled && isAutoPlay)
        StartAnim();
    mWasEnabled = true;
}

void ImagePreloader::PlaceDots()
{
    for (size_t i = 0; i < dotsTr.size(); ++i) {
        if (eng::RectTransform* dot = dotsTr[i].Get())
            dot->SetAnchoredPosition({DotSlots[i], 0.0f});
    }
}

void ImagePreloader::StartAnim()
{
    // The old sequence goes first, or two would drive the same dots.
    seq.Kill();
    PlaceDots();
    eng::RectTransform* last = dotsTr[3].Get();
    if (!last)
        return;
    // A run killed halfway can leave this dot small or faded, so size and colour are reset.
    last->SetLocalScale({1.0f, 1.0f, 1.0f});
    eng::Graphic* lastGraphic = last->gameObject()->GetComponent<eng::Graphic>();
    if (lastGraphic)
        lastGraphic->color = eng::Color::white();

    seq = eng::Sequence::Create();
    seq.Insert(0.0f, MoveX(last, DotSlots[0], kMove));
    for (size_t i = 0; i < 3; ++i) {
        if (eng::RectTransform* dot = dotsTr[i].Get())
            seq.Insert(0.0f, MoveX(dot, DotSlots[i + 1], kMove));
    }
    // Shrunk by 0.2 s, held until 0.6 s, full size again by 0.7 s, just before the move ends at
    // 0.8 s.
    seq.Insert(0.0f, eng::Tweens::Scale(last, 0.7f, kShrink));
    seq.Insert(kGrowDelay, eng::Tweens::Scale(last, 1.0f, kGrow));
    if (lastGraphic) {
        seq.Insert(0.0f, Fade(last, lastGraphic, 0.5f, kFade));
        seq.Insert(0.0f, Fade(last, lastGraphic, 1.0f, kFade));
    }
    // By now dot 0 stands on slot 1 and the last dot on slot 0. Snapping back fills the same four
    // slots, so with look-alike dots the jump doesn't show.
    seq.AppendCallback([this] { PlaceDots(); });
    seq.SetLoops(-1).SetLink(this);
}

void ImagePreloader::StopAnim()
{
    if (seq.IsPlaying())
        seq.Kill();
}

void ImagePreloader::OnDestroy()
{
    seq.Kill();
    for (const auto& dot : dotsTr) {
        if (eng::RectTransform* tr = dot.Get())
            eng::Tweens::KillTarget(tr);
    }
}
