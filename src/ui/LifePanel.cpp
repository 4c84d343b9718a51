/*
 * Keeps a lives counter and a countdown label in step with GlobalGameData. While enabled, the
 * panel listens for changes of the life count and of the seconds to the next life, and it pulls
 * both values once on enabling because events report only later changes. Either path switches the
 * timer label to the "full" text when the count reaches the maximum. Both buttons open the refill
 * screen.
 */
#include "ui/LifePanel.h"

#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "ui/IncrementAnim.h"
#include "ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <string>

namespace {
// The callbacks can be empty: the panel learns of new lives through its GlobalGameData listeners,
// not from the refill screen.
void openRefill()
{
    UIManager::LifeRefillScreenShow(LifeRefillScreenPanelTypes::Lifes, [](LifeRefillScreenStates) {}, [] {}, true,
                                    false);
}
} // namespace

// Copies only the references; lastVal keeps its default of -1, so a copy doesn't animate from the
// source's count.
LifePanel::LifePanel(const LifePanel& other)
    : ShowRequestPanel(other), lifeCounterText(other.lifeCounterText), timerText(other.timerText),
      backBtn(other.backBtn), plusBtn(other.plusBtn), incrementAnim(other.incrementAnim)
{
}

void LifePanel::Awake()
{
    if (plusBtn)
        plusBtn->onClick().Add(this, [] { openRefill(); });
    if (backBtn)
        backBtn->onClick().Add(this, [] { openRefill(); });
    parkUnlessShown();
}

void LifePanel::OnEnable()
{
    // -1 marks "no count yet", so the refresh below sets the number without animating a change
    // that happened while the panel was disabled.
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
    // With lastVal 3, a count of 5 plays an increase of 2 and a count of 2 a decrease of 1. An
    // equal count plays nothing.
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
    // At full lives the seconds are ignored, so a late tick can't overwrite the "full" text.
    if (GlobalGameData::LifeCount() >= GlobalGameData::LifeCountMax()) {
        showFull();
        return;
    }
    if (!timerText)
        return;
    const int whole = static_cast<int>(std::max(0.0, secs));
    // showFull may have turned right-to-left on for Arabic; the digits need it off again. For
    // example, 125.9 seconds is cut to 125 and shown as 02:05.
    timerText->rightToLeft = false;
    timerText->SetText(eng::Format("{0:D2}:{1:D2}", (whole / 60) % 60, whole % 60));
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
    // Only plusBtn is consulted, so a panel without one reports false whatever backBtn's state.
    return plusBtn && plusBtn->interactable;
}
