/*
 * Shrinks a target with a short tween on press and brings it back to full size on release. Both
 * handlers go through scaleTo, which keeps a single tween in seq.
 */
#include "ui/ButtonAnim.h"

#include "engine/objects/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

void ButtonAnim::Awake()
{
    targetBtn = GetComponent<eng::Button>();
    if (eng::Button* btn = targetBtn.Get()) {
        btn->onPress().Add(this, [this] { scaleTo(pointerDownSizeScale); });
        btn->onRelease().Add(this, [this] { scaleTo(1.0f); });
    }
}

void ButtonAnim::scaleTo(float scale)
{
    eng::Button* btn = targetBtn.Get();
    if (!btn || !btn->IsInteractable())
        return;
    // The old tween goes first, so a quick release is not fought by a press tween still writing
    // the same scale.
    seq.Kill();
    eng::Transform* tr = targetTransform ? targetTransform.Get() : transform();
    seq = eng::Tweens::Scale(tr, scale, 0.05f).SetEase(eng::Ease::InOutSine);
}

void ButtonAnim::OnDisable()
{
    seq.Kill();
}

void ButtonAnim::OnDestroy()
{
    seq.Kill();
    if (eng::Button* btn = targetBtn.Get()) {
        btn->onPress().Remove(this);
        btn->onRelease().Remove(this);
    }
}
