/*
 * Shows the life-loss popup and passes each tap to the callback given to Show. Taps do not close
 * the screen: the owner decides and calls Hide, so the popup can stay open while another screen is
 * on top. Hide switches the buttons off and OnEnable switches them on again for the next showing.
 */
#include "ui/LifeLoseScreen.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <string>

using Analytics = GameEventsAnalyticsManager;

void LifeLoseScreen::Awake()
{
    BaseScreen::Awake();
    if (closeBtn)
        closeBtn->onClick().Add(this, [this] { onCloseClicked(); });
    if (replayBtn)
        replayBtn->onClick().Add(this, [this] { onReplayClicked(); });
}

void LifeLoseScreen::OnEnable()
{
    if (closeBtn)
        closeBtn->interactable = true;
    if (replayBtn)
        replayBtn->interactable = true;
    // Refreshed on each enable, so a reused screen shows the current level number.
    LocalizationManager::SetLoca(levelText, "key_lifelose_title", {std::to_string(GlobalGameData::Level())});
}

void LifeLoseScreen::Show(std::function<void()> onShowDone,
                          std::function<void(LifeLoseScreenBtnTypes)> onBtnClickCallback)
{
    setScreenType();
    Analytics::SendEvent__life_lose_popup(GlobalGameData::Level(), Analytics::LifeLoseStatusTypes::show);
    // Replaces the callback of the previous showing; an empty one means that taps are only sent to
    // analytics.
    mOnBtnClickCallback = std::move(onBtnClickCallback);
    showScreen(std::move(onShowDone), mBackFadeValue);
}

void LifeLoseScreen::onCloseClicked()
{
    Analytics::SendEvent__life_lose_popup(GlobalGameData::Level(), Analytics::LifeLoseStatusTypes::close);
    if (mOnBtnClickCallback)
        mOnBtnClickCallback(LifeLoseScreenBtnTypes::Close);
}

void LifeLoseScreen::onReplayClicked()
{
    Analytics::SendEvent__life_lose_popup(GlobalGameData::Level(), Analytics::LifeLoseStatusTypes::replay);
    if (mOnBtnClickCallback)
        mOnBtnClickCallback(LifeLoseScreenBtnTypes::Replay);
}

void LifeLoseScreen::Hide(std::function<void()> complete)
{
    // Blocks further taps while the screen is closing, so no second choice is reported.
    if (closeBtn)
        closeBtn->interactable = false;
    if (replayBtn)
        replayBtn->interactable = false;
    hideScreen(std::move(complete));
}

// Back counts as giving up, with the same event and callback as the close button.
eng::Button* LifeLoseScreen::backButton() const
{
    return closeBtn.Get();
}
