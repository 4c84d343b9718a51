/*
 * Runs the win screen from opening to the moment the player's choice is reported. Show stores the
 * callbacks and starts openTask, which fills the rows, opens the window, may play an interstitial
 * and then unlocks the buttons. A tap on the multiply button leads to multiplyTask, which plays a
 * video and credits the multiplied reward; a tap on close leads to closeTask, which flies the
 * coins, pays the standard reward if nothing was paid yet, hides the screen and reports. The tasks
 * share mRewardData for the amounts, mMultiplierClicked to avoid paying twice and mAdShowed to
 * avoid a further interstitial.
 */
#include "ui/FinishScreenV2.h"

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "ui/CoinsPanel.h"
#include "ui/FinishScreenDoubleRewardBtnV2.h"
#include "ui/FinishScreenMultiplyPanel.h"
#include "ui/FinishScreenRewardCoinsCountText.h"
#include "ui/FinishScreenRewardFlight.h"
#include "ui/RewardCoinImg.h"
#include "ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/tasks/Completion.h"
#include "engine/tasks/WaitSeconds.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <string>

FinishScreenV2* FinishScreenV2::s_instance = nullptr;

namespace {
// The lambda runs during static initialisation, so the reset is registered without an explicit
// call; the bool exists to give it something to initialise.
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { FinishScreenV2::s_instance = nullptr; });
    return true;
}();

using Analytics = GameEventsAnalyticsManager;

// Expected length of the coin count in seconds. It is not passed to StartCountAnim, so a change to
// that animation's length has to be matched here, or the bounded wait in multiplyTask may end too
// early.
constexpr float kCountSecs = 1.0f;

} // namespace

FinishScreenV2::FinishScreenV2()
{
    eng::SingleInstance<FinishScreenV2>::Take(s_instance, this);
}

// Copies the wired references and the two window sizes. Callbacks, flags and reward data keep
// their defaults, so a copy does not report to the caller of the screen it was made from.
FinishScreenV2::FinishScreenV2(const FinishScreenV2& other)
    : BaseScreen(other), descrText(other.descrText), doubleRewardBtn(other.doubleRewardBtn), closeBtn(other.closeBtn),
      starsCountText(other.starsCountText), starsRewardCoinsText(other.starsRewardCoinsText),
      timerCountText(other.timerCountText), timerRewardCoinsText(other.timerRewardCoinsText),
      mMultiplyPanel(other.mMultiplyPanel), starCoinsImgTr(other.starCoinsImgTr),
      timerCoinsImgTr(other.timerCoinsImgTr), flyParent(other.flyParent), m_DefSize(other.m_DefSize),
      m_MultiplierSize(other.m_MultiplierSize)
{
    eng::SingleInstance<FinishScreenV2>::Take(s_instance, this);
}

FinishScreenV2::~FinishScreenV2()
{
    eng::SingleInstance<FinishScreenV2>::Release(s_instance, this);
}

bool FinishScreenV2::IsActive() { return s_instance != nullptr && s_instance->gameObject()->activeSelf(); }

// Null when the reference is unset or its object has no Button, so callers check the result before
// using it.
eng::Button* FinishScreenV2::multiplyButton() const
{
    return doubleRewardBtn ? doubleRewardBtn->GetComponent<eng::Button>() : nullptr;
}

void FinishScreenV2::Awake()
{
    BaseScreen::Awake();
    eng::SingleInstance<FinishScreenV2>::Take(s_instance, this);
    if (eng::Button* b = multiplyButton())
        b->onClick().Add(this, [this] { OnMultiplyClick(); });
    if (eng::Button* b = closeBtn.Get())
        b->onClick().Add(this, [this] { onCloseClick(); });
}

eng::Button* FinishScreenV2::backButton() const
{
    return closeBtn.Get();
}

void FinishScreenV2::setButtonsInteractable(bool interactable)
{
    if (eng::Button* b = multiplyButton())
        b->interactable = interactable;
    if (eng::Button* b = closeBtn.Get())
        b->interactable = interactable;
}

void FinishScreenV2::Show(std::function<void()> onShowCallback, std::function<void(BtnTypes)> onBtnClicked,
                          std::function<void()> onStartHideCallback)
{
    setScreenType();
    mOnShowCallback = std::move(onShowCallback);
    mBtnClickedCallback = std::move(onBtnClicked);
    mOnStartHideCallback = std::move(onStartHideCallback);
    // Activated before StartTask further down, because a hidden screen runs no tasks.
    gameObject()->SetActive(true);
    // Cleared for each showing; a value left from an earlier win would make closeTask skip this
    // level's standard reward.
    mMultiplierClicked = false;
    if (doubleRewardBtn)
        doubleRewardBtn->gameObject()->SetActive(true);
    if (closeBtn)
        closeBtn->gameObject()->SetActive(true);
    // Both buttons stay locked until the last line of openTask, so taps during the opening or the
    // interstitial have no effect.
    setButtonsInteractable(false);
    LocalizationManager::SetLoca(descrText, "key_finishscreen_descr", {std::to_string(GlobalGameData::Level())});
    Analytics::SendEvent__offer_show_popup(Analytics::OfferShowPopupTypes::victory_multiplier);
    // Ends whatever an earlier showing left running, so that two tasks do not work on the same
    // buttons and labels.
    StopAllTasks();
    StartTask(openTask());
}

eng::Task FinishScreenV2::openTask()
{
    // Taken once per showing: the amounts written below and the start and end values of the count
    // in multiplyTask come from this same result.
    mRewardData = GlobalGameData::CalculateRewardData();
    if (starsCountText)
        starsCountText->SetText(std::to_string(GlobalGameData::StarsScore()));
    // A negative timer is shown as zero. Minutes are not padded and seconds are: 125 gives 125 /
    // 60 = 2 and 125 % 60 = 5, shown as "2:05".
    const int secs = std::max(0, GlobalGameData::Timer());
    if (timerCountText)
        timerCountText->SetText(eng::Format("{0:D1}:{1:D2}", secs / 60, secs % 60));
    // The resets come before the "+N" amounts are written, so they cannot undo them.
    for (FinishScreenRewardCoinsCountText* t : {starsRewardCoinsText.Get(), timerRewardCoinsText.Get()})
        if (t)
            t->ResetText();
    for (RewardCoinImg* coin : {starCoinsImgTr.Get(), timerCoinsImgTr.Get()})
        if (coin)
            coin->ResetCoin();
    if (starsRewardCoinsText && starsRewardCoinsText->text)
        starsRewardCoinsText->text->SetText(eng::Format("+{0}", mRewardData.CoinsForStars));
    if (timerRewardCoinsText && timerRewardCoinsText->text)
        timerRewardCoinsText->text->SetText(eng::Format("+{0}", mRewardData.CoinsForTimer));

    FinishScreenMultiplyPanel* panel = mMultiplyPanel.Get();
    const bool withBar = GlobalGameData::FinishScreenMultiplyPanelActive();
    if (windowRt)
        windowRt->SetSizeDelta(withBar ? m_MultiplierSize : m_DefSize);
    if (panel) {
        // Removed before it is added, so reopening the screen leaves one handler, and a showing
        // without the bar leaves none.
        panel->OnMultiplierChangedEvent.Remove(this);
        if (withBar)
            panel->OnMultiplierChangedEvent.Add(this, [this](int m) { OnMultiplierChanged(m); });
        // Enabling the bar clears its choice and starts the sweep; disabling it stops it.
        panel->gameObject()->SetActive(false);
        // Switching off and on again gives the bar a fresh enable even if it was still active from
        // an earlier showing.
        panel->gameObject()->SetActive(withBar);
    }
    // Done after the bar has restarted, so the label shows the new choice and not the last one;
    // without a panel the multiplier is 1.
    if (doubleRewardBtn) {
        doubleRewardBtn->UpdateTextWithMultiplier(panel ? panel->SelectedMultiplier() : 1);
        doubleRewardBtn->gameObject()->SetActive(withBar);
    }

    // The completion turns the callback of showScreen into something the task can wait for, so
    // mOnShowCallback runs once the window is open.
    eng::Completion<> shown;
    showScreen(shown.Callback(), mBackFadeValue);
    co_await shown;
    if (mOnShowCallback)
        mOnShowCallback();

    mAdShowed = false;
    // An interstitial here sets mAdShowed, which closeTask hands to HideThenReport so that the
    // level-end one is left out.
    if (GlobalGameData::AdGameNextLevelBeforeIsActive() && eng::Random::Range(0, 2) == 0) {
        mAdShowed = true;
        co_await FinishScreenRewardFlight::RunInterstitial(PlacementId::game_next_level_before);
    }

    co_await eng::WaitSeconds(0.1f);
    setButtonsInteractable(true);
}

void FinishScreenV2::OnMultiplierChanged(int multiplier)
{
    if (doubleRewardBtn)
        doubleRewardBtn->UpdateTextWithMultiplier(multiplier);
}

// Stops the cursor first: multiplyTask reads SelectedMultiplier after the video, and it has to be
// the value the player tapped on.
void FinishScreenV2::OnMultiplyClick()
{
    if (FinishScreenMultiplyPanel* panel = mMultiplyPanel.Get())
        panel->Stop();
    setButtonsInteractable(false);
    StartTask(multiplyTask());
}

eng::Task FinishScreenV2::multiplyTask()
{
    // Starting from NotReady sends a placement without an ad down the same path as a video that
    // was not completed.
    AdShowResTypes result = AdShowResTypes::NotReady;
    if (AdsManager::AdIsReady(PlacementId::MultiplyReward)) {
        eng::Completion<AdShowResTypes> adShown;
        AdsManager::ShowAd(PlacementId::MultiplyReward, adShown.Callback(), -1);
        result = co_await adShown;
    }
    FinishScreenMultiplyPanel* panel = mMultiplyPanel.Get();
    // Clicked earns the reward just as Watched does; other results bring both buttons back and pay
    // nothing.
    if (result != AdShowResTypes::Watched && result != AdShowResTypes::Clicked) {
        // No video: both choices come back and the sweep starts again from the left end.
        setButtonsInteractable(true);
        if (panel)
            panel->StartPlay();
        if (doubleRewardBtn)
            doubleRewardBtn->UpdateTextWithMultiplier(panel ? panel->SelectedMultiplier() : 1);
        co_return;
    }

    // With the button gone, the video can be used once per showing.
    if (doubleRewardBtn)
        doubleRewardBtn->gameObject()->SetActive(false);
    mAdShowed = true;
    // Tells closeTask that the reward is already credited.
    mMultiplierClicked = true;
    // Both rows use the same factor: with a multiplier of 3, 20 star coins count from 20 to 60 and
    // 10 timer coins from 10 to 30.
    const int multiplier = panel ? panel->SelectedMultiplier() : 1;
    // Paid for by the video: credited now (the win's save holds the standard part already), so a
    // game ended before the collect tap keeps it. The counts and the flight only show it.
    GlobalGameData::GetReward(multiplier);
    if (starsRewardCoinsText)
        starsRewardCoinsText->StartCountAnim(mRewardData.CoinsForStars, mRewardData.CoinsForStars * multiplier,
                                             nullptr);
    // The timer row alone is waited for, while the stars row counts beside it. Without a timer
    // label the completion is finished by hand and the wait ends at once; otherwise it lasts at
    // most kCountSecs + 1 = 2 seconds.
    eng::Completion<> counted;
    if (timerRewardCoinsText)
        timerRewardCoinsText->StartCountAnim(mRewardData.CoinsForTimer, mRewardData.CoinsForTimer * multiplier,
                                             counted.Callback());
    else
        counted.Complete();
    // The count's own tween ends the wait; its length bounds it should the label be switched off.
    co_await counted.WithinSeconds(kCountSecs + 1.0f);
    if (eng::Button* b = closeBtn.Get())
        b->interactable = true;
}

void FinishScreenV2::onCloseClick()
{
    setButtonsInteractable(false);
    if (FinishScreenMultiplyPanel* panel = mMultiplyPanel.Get())
        panel->Stop();
    // Stops earlier tasks, so none of them can unlock the buttons while closeTask is running.
    StopAllTasks();
    StartTask(closeTask());
}

// The order matters: the coins land, the standard reward is paid, the level reward is marked as
// shown, and after that the hide begins. The callers' start-hide callback therefore sees the
// reward already paid.
eng::Task FinishScreenV2::closeTask()
{
    const FinishScreenRewardFlight::Rows rows{starCoinsImgTr, starsRewardCoinsText, timerCoinsImgTr,
                                              timerRewardCoinsText};
    co_await FinishScreenRewardFlight::FlyCoinsToPanel(rows, flyParent ? flyParent.Get() : transform());

    // Skipped after a video, as multiplyTask has credited the multiplied reward and a second call
    // would pay again.
    if (!mMultiplierClicked)
        GlobalGameData::GetReward(false);
    GlobalGameData::LevelRewardShown();
    if (mOnStartHideCallback)
        mOnStartHideCallback();
    FinishScreenRewardFlight::HideThenReport([this](std::function<void()> hidden) { hideScreen(std::move(hidden)); },
                                             mAdShowed, [this] { report(BtnTypes::NoThanks); });
}

// The callback is taken out of the member before it runs. It may call Show and store a new
// callback, which clearing the member afterwards would erase, and a second report finds nothing to
// call. The explicit nullptr is needed because a moved-from std::function has an unspecified
// state.
void FinishScreenV2::report(BtnTypes btn)
{
    auto callback = std::move(mBtnClickedCallback);
    mBtnClickedCallback = nullptr;
    if (callback)
        callback(btn);
}
