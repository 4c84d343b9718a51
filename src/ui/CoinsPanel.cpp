#include "ui/CoinsPanel.h"

#include "core/GlobalGameData.h"
#include "ui/IncrementAnim.h"
#include "ui/UIManager.h"

#include "engine/objects/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <string>

CoinsPanel::CoinsPanel(const CoinsPanel& other)
    : eng::Component(other), btn(other.btn), countText(other.countText), hidePos(other.hidePos),
      showPos(other.showPos), CoinsIconGO(other.CoinsIconGO), incrementAnim(other.incrementAnim)
{
}

void CoinsPanel::Awake()
{
    if (btn)
        btn->onClick().Add(this, [] { UIManager::ShopScreenShow(); });
    // a panel first woken by Show stays up
    if (mShowState == State::Showed)
        return;
    if (auto* rt = dynamic_cast<eng::RectTransform*>(transform()))
        rt->SetAnchoredPosition(hidePos);
    gameObject()->SetActive(false);
}

void CoinsPanel::OnEnable()
{
    mFirstValueShown = false;
    GlobalGameData::OnCoinsCountChangedEvent.Add(this, [this](int count) { onCoinsChanged(count); });
    onCoinsChanged(GlobalGameData::CoinsCount());
}

void CoinsPanel::OnDisable()
{
    GlobalGameData::OnCoinsCountChangedEvent.Remove(this);
}

void CoinsPanel::OnDestroy()
{
    GlobalGameData::OnCoinsCountChangedEvent.Remove(this);
    mSeq.Kill();
}

void CoinsPanel::onCoinsChanged(int count)
{
    if (countText)
        countText->SetText(std::to_string(count));
    if (mFirstValueShown && incrementAnim) {
        if (count < mCurValue)
            incrementAnim->DecreaseAnim(mCurValue - count);
        else if (count > mCurValue && mCurValue >= 0)
            incrementAnim->IncreaseAnim(count - mCurValue);
    }
    mFirstValueShown = true;
    mCurValue = count;
}

eng::Tween CoinsPanel::moveTo(eng::Vector2 pos, float duration)
{
    eng::Ref<eng::RectTransform> ref(dynamic_cast<eng::RectTransform*>(transform()));
    return eng::Tweens::To([ref] { return ref ? ref->anchoredPosition() : eng::Vector2{}; },
                           [ref](eng::Vector2 p) {
                               if (ref)
                                   ref->SetAnchoredPosition(p);
                           },
                           pos, duration)
        .SetEase(eng::Ease::OutSine)
        .SetLink(this);
}

void CoinsPanel::Show()
{
    ++mShowReqs;
    if (mShowState == State::Showed)
        return;
    mShowState = State::Showed;
    mSeq.Kill();
    gameObject()->SetActive(true);
    mSeq = moveTo(showPos, 0.4f);
}

void CoinsPanel::Hide(bool forceHide)
{
    --mShowReqs;
    if (mShowState == State::Hided)
        return;
    if (!forceHide && mShowReqs > 0)
        return;
    if (forceHide)
        mShowReqs = 0;
    mShowState = State::Hided;
    mSeq.Kill();
    mSeq = moveTo(hidePos, 0.3f).OnComplete([this] { gameObject()->SetActive(false); });
}

void CoinsPanel::EnableBtns(bool enable)
{
    if (btn)
        btn->interactable = enable;
}
