/*
 * Shows one gift box in one state at a time and turns clicks on its button into an event that
 * carries the box itself. The state decides which objects are visible and whether the button
 * reacts, while the reward icon and count are filled in separately and leave the state alone.
 * References are tested before use, so a box may lack some of its parts.
 */
#include "retention/GiftsScreenGiftBtn.h"

#include "engine/core/Format.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace {
void setActive(const eng::Ref<eng::GameObject>& go, bool active)
{
    if (go)
        go->SetActive(active);
}
} // namespace

// The click event and mWired are left out, so a copy starts with no listeners and adds its own
// button handler in Awake.
GiftsScreenGiftBtn::GiftsScreenGiftBtn(const GiftsScreenGiftBtn& other)
    : eng::Component(other), closedGO(other.closedGO), openedGO(other.openedGO), disabledGO(other.disabledGO),
      adIconGO(other.adIconGO), freeTagGO(other.freeTagGO), rewardIcon(other.rewardIcon), rewardCountText(other.rewardCountText), btn(other.btn),
      hintSprite(other.hintSprite), lifeSprite(other.lifeSprite), coinsSprite(other.coinsSprite),
      mCurState(other.mCurState)
{
}

void GiftsScreenGiftBtn::Awake()
{
    // Without a button mWired stays false, so a later call can still do the wiring, while a
    // repeated call adds no second handler.
    if (mWired || !btn)
        return;
    mWired = true;
    btn->onClick().Add(this, [this] { OnBtnClickEvent.Invoke(this); });
}

void GiftsScreenGiftBtn::OnDestroy()
{
    if (btn)
        btn->onClick().Remove(this);
}

void GiftsScreenGiftBtn::UpdateState(GiftsScreenBtnStates state)
{
    mCurState = state;
    const bool closed = state == GiftsScreenBtnStates::ClosedDefault || state == GiftsScreenBtnStates::ClosedAds;
    setActive(closedGO, closed);
    setActive(adIconGO, state == GiftsScreenBtnStates::ClosedAds);
    setActive(freeTagGO, state == GiftsScreenBtnStates::ClosedDefault);
    setActive(openedGO, state == GiftsScreenBtnStates::Opened);
    setActive(disabledGO, state == GiftsScreenBtnStates::Disabled);
    // Only the two closed states leave the button clickable.
    ActivateBtn(closed);
}

void GiftsScreenGiftBtn::SetRewardType(const IGiftRewards& reward)
{
    if (rewardIcon) {
        switch (reward.RewardType()) {
        case RewardTypes::Hint: rewardIcon->sprite = hintSprite; break;
        case RewardTypes::Life: rewardIcon->sprite = lifeSprite; break;
        case RewardTypes::Coins: rewardIcon->sprite = coinsSprite; break;
        }
    }
    if (rewardCountText)
        rewardCountText->SetText(eng::Format("x{0}", reward.RewardCount()));
}

void GiftsScreenGiftBtn::ActivateBtn(bool active)
{
    if (btn)
        btn->interactable = active;
}
