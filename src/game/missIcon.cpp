/*
 * Replays one short effect at the pointer for each reported miss. ShowMistake resets the position,
 * text and alpha left by the previous run, then builds a sequence that deactivates the object when
 * it ends. Awake must have stored the text's resting place first, as each run starts from it.
 */
#include "game/missIcon.h"

#include "core/GlobalGameData.h"

#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

void missIcon::Awake()
{
    if (!cg)
        cg = GetComponent<eng::CanvasGroup>();
    if (eng::RectTransform* rt = textRT.Get())
        mDefTextPos = rt->anchoredPosition();
}

void missIcon::ShowMistake(bool showPenalty)
{
    // A second miss can come while the first is still playing; the old sequence must not move the
    // text or hide the object during the new run.
    mSeq.Kill();
    gameObject()->SetActive(true);
    eng::RectTransform* text = textRT.Get();
    if (text)
        text->SetAnchoredPosition(mDefTextPos);
    if (eng::Camera* cam = eng::Camera::main()) {
        // The first touch wins when there is one; otherwise the mouse position is used.
        const eng::Vector2 pointer = eng::Input::touchCount() > 0 ? eng::Input::GetTouch(0).position
                                                                   : eng::Input::mousePosition();
        eng::Vector3 world = cam->ScreenToWorldPoint(eng::Vector3(pointer));
        world.z = transform()->position().z;
        transform()->SetPosition(world);
    }
    if (eng::TextLabel* label = penaltyText.Get()) {
        // The number is refreshed even when the label is about to be hidden.
        label->SetText(eng::Format("-{0}", GlobalGameData::MissClickTimePenalty()));
        label->gameObject()->SetActive(showPenalty);
    }
    eng::CanvasGroup* group = cg.Get();
    if (group)
        group->alpha = 1.0f;
    eng::Sequence s = eng::Sequence::Create();
    if (text) {
        eng::Ref<eng::RectTransform> ref = text;
        // Rises 80 units from the resting height, not from wherever an earlier run stopped.
        s.Append(eng::Tweens::To([ref] { return ref ? ref->anchoredPosition().y : 0.0f; },
                                 [ref](float y) {
                                     if (ref)
                                         ref->SetAnchoredPosition({ref->anchoredPosition().x, y});
                                 },
                                 mDefTextPos.y + 80.0f, 0.5f)
                     .SetEase(eng::Ease::Linear));
    }
    eng::Ref<eng::CanvasGroup> cgRef = group;
    // Starts with the rise but waits 0.25 s and then fades for 0.25 s, so both end at 0.5 s.
    // Without a canvas group it changes nothing but still gives the sequence its length.
    s.Join(eng::Tweens::To([cgRef] { return cgRef ? cgRef->alpha : 0.0f; },
                           [cgRef](float a) {
                               if (cgRef)
                                   cgRef->alpha = a;
                           },
                           0.0f, 0.25f)
               .SetEase(eng::Ease::Linear)
               .SetDelay(0.25f));
    s.SetLink(this);
    s.OnComplete([this] { gameObject()->SetActive(false); });
    mSeq = s;
}

void missIcon::OnDisable()
{
    mSeq.Kill();
}

void missIcon::OnDestroy()
{
    mSeq.Kill();
}
