/*
 * Places the tutorial arrow, pops it in and then bobs its image until it is hidden or disabled.
 * The pop moves the object's own transform while the bob moves the child image, so they use
 * separate sequences. Showing and hiding kill both before starting.
 */
#include "game/gameplay/TutorArrow.h"
#include "game/gameplay/TutorPopAnim.h"

#include "engine/objects/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

void TutorArrow::Awake()
{
    if (!mRt)
        mRt = GetComponent<eng::RectTransform>();
}

void TutorArrow::ShowArrow(eng::Vector2 anchoredPos, eng::Vector2 shiftPos, eng::Vector3 scale, eng::Vector3 rotation,
                           std::function<void()> complete)
{
    mSeq.Kill();
    mIdleSeq.Kill();
    gameObject()->SetActive(true);
    const eng::Vector2 p = anchoredPos + shiftPos;
    // Only x and y are replaced; the current local z is kept.
    transform()->SetLocalPosition({p.x, p.y, transform()->localPosition().z});
    transform()->SetLocalEulerAngles(rotation);
    if (eng::RectTransform* img = imgRt.Get())
        img->SetAnchoredPosition({0, -60});
    // The caller's callback runs first, then the bob begins.
    mSeq = TutorPopAnim::PopIn(transform(), scale, [this, complete = std::move(complete)] {
        if (complete)
            complete();
        idleAnim();
    });
}

void TutorArrow::idleAnim()
{
    mIdleSeq.Kill();
    eng::RectTransform* img = imgRt.Get();
    if (!img)
        return;
    // The bob always starts from the low point, so a restart doesn't shorten its travel.
    img->SetAnchoredPosition({0, -60});
    eng::Ref<eng::RectTransform> ref = img;
    // Moves between -60 and 0, 0.5 s each way; with -1 loops it has no end and must be killed.
    mIdleSeq = eng::Tweens::To([ref] { return ref ? ref->anchoredPosition().y : 0.0f; },
                               [ref](float y) {
                                   if (ref)
                                       ref->SetAnchoredPosition({ref->anchoredPosition().x, y});
                               },
                               0.0f, 0.5f)
                   .SetEase(eng::Ease::InCubic)
                   .SetLoops(-1, eng::LoopType::Yoyo)
                   .SetLink(this);
}

void TutorArrow::HideArrow(std::function<void()> complete)
{
    mSeq.Kill();
    mIdleSeq.Kill();
    mSeq = TutorPopAnim::ShrinkAway(this, std::move(complete));
}

void TutorArrow::OnDisable()
{
    mSeq.Kill();
    mIdleSeq.Kill();
}

void TutorArrow::OnDestroy()
{
    mSeq.Kill();
    mIdleSeq.Kill();
}
