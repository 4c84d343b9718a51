/*
 * Shows the player's coin count and animates its changes. While enabled it listens to the coin
 * event, and onCoinsChanged turns each total into the number on show. Enabling also reads the
 * current total, since changes made while disabled were not heard.
 */
#include "ui/CoinsPanel.h"

#include "core/GlobalGameData.h"
#include "ui/IncrementAnim.h"
#include "ui/UIManager.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <string>

CoinsPanel::CoinsPanel(const CoinsPanel& other)
    : ShowRequestPanel(other), btn(other.btn), countText(other.countText), CoinsIconGO(other.CoinsIconGO),
      incrementAnim(other.incrementAnim)
{
}

void CoinsPanel::Awake()
{
    if (btn)
        btn->onClick().Add(this, [] { UIManager::ShopScreenShow(); });
    parkUnlessShown();
}

void CoinsPanel::OnEnable()
{
    // The first value after enabling is set without an animation.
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
    // A level reward is the player's from the win on; here it counts once its flight has landed.
    count = std::max(0, count - GlobalGameData::CoinsNotShownYet());
    if (countText)
        countText->SetText(std::to_string(count));
    // With 100 on show, a total of 130 with 30 not shown yet gives 100 and no animation; once
    // nothing is held back, 130 gives IncreaseAnim(30).
    if (mFirstValueShown && incrementAnim) {
        if (count < mCurValue)
            incrementAnim->DecreaseAnim(mCurValue - count);
        else if (count > mCurValue && mCurValue >= 0)
            incrementAnim->IncreaseAnim(count - mCurValue);
    }
    mFirstValueShown = true;
    mCurValue = count;
}

void CoinsPanel::EnableBtns(bool enable)
{
    if (btn)
        btn->interactable = enable;
}
