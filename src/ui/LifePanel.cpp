#include "ui/LifePanel.h"

#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "ui/IncrementAnim.h"
#include "ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/objects/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <string>

namespace {
void openRefill()
{
    UIManager::LifeRefillScreenShow(LifeRefillScreenPanelTypes::Lifes, [](LifeRefillScreenStates) {}, [] {}, true,
                                    false);
}
} // namespace

LifePanel::LifePanel(const LifePanel& other)
    : eng::Component(other), lifeCounterText(other.lifeCounterText), timerText(other.timerText),
      backBtn(other.backBtn), plusBtn(other.plusBtn), incrementAnim(other.incrementAnim), hidePos(other.hidePos),
      showPos(other.showPos)
{
}

void LifePanel::Awake()
{
    if (plusBtn)
        plusBtn->onClick().Add(this, [] { openRefill(); });
    if (backBtn)
        backBtn->onClick().Add(this, [] { openRefill(); });
    // a panel first woken by Show stays up
    if (mShowState == State::Showed)
        return;
    if (auto* rt = dynamic_cast<eng::RectTransform*>(transform()))
        rt->SetAnchoredPosition(hidePos);
    gameObject()->SetActive(false);
}

void LifePanel::OnEnable()
{
    lastVal = -1;
    GlobalGameData::OnLifeCountChangedEvent.Add(this, [this](int count) { onLifeCountChanged(count); });
    GlobalGameData::OnNextLifeSecsChanged.Add(this, [this](double secs) { onNextLifeSecs(secs); });
    onLifeCountChanged(GlobalGameData::LifeCount());
    onNextLifeSecs(GlobalGameData::NextLifeCountSecs());
}

void LifePanel::OnDisable()
{
    GlobalGameData::OnLifeCountChangedEvent.Remove(this);
    GlobalGameData::OnNextLifeSecsChanged.Remove(this);
}

void LifePanel::OnDestroy()
{
    OnDisable();
    mSeq.Kill();
}

void LifePanel::showFull()
{
    if (!timerText)
        return;
    timerText->rightToLeft = LocalizationManager::IsArabic();
    LocalizationManager::SetLoca(timerText, "key_life_full");
}

void LifePanel::onLifeCountChanged(int count)
{
    if (lifeCounterText)
        lifeCounterText->SetText(std::to_string(count));
    if (lastVal >= 0 && incrementAnim) {
        if (count > lastVal)
            incrementAnim->IncreaseAnim(count - lastVal);
        else if (count < lastVal)
            incrementAnim->DecreaseAnim(lastVal - count);
    }
    lastVal = count;
    if (count >= GlobalGameData::LifeCountMax())
        showFull();
}

void LifePanel::onNextLifeSecs(double secs)
{
    if (GlobalGameData::LifeCount() >= GlobalGameData::LifeCountMax()) {
        showFull();
        return;
    }
    if (!timerText)
        return;
    const int whole = static_cast<int>(std::max(0.0, secs));
    timerText->rightToLeft = false;
    timerText->SetText(eng::Format("{0:D2}:{1:D2}", (whole / 60) % 60, whole % 60));
}

eng::Tween LifePanel::moveTo(eng::Vector2 pos, float duration)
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

void LifePanel::Show()
{
    ++mShowReqs;
    if (mShowState == State::Showed)
        return;
    mShowState = State::Showed;
    mSeq.Kill();
    gameObject()->SetActive(true);
    mSeq = moveTo(showPos, 0.4f);
}

void LifePanel::Hide(bool forceHide)
{
    mShowReqs = std::max(0, mShowReqs - 1);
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

void LifePanel::EnableBtns(bool enable)
{
    if (plusBtn)
        plusBtn->interactable = enable;
    if (backBtn)
        backBtn->interactable = enable;
}

bool LifePanel::InteractionEnabled() const
{
    return plusBtn && plusBtn->interactable;
}
