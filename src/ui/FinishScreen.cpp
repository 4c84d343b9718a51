/*
 * Runs the win screen from opening to the player's choice. Show resets the state and starts
 * openTask, which brings in the figures, an optional ad and the buttons one after another. A tap
 * then leads to closeTask, for the plain reward, or to doubleTask, which needs a video first; both
 * credit the coins, hide the screen and send the choice through report. The tasks share mChoosing,
 * which keeps openTask from unlocking buttons during a choice, and mCloseShown, which tells
 * doubleTask whether collect may be unlocked when the video did not pay.
 */
#include "ui/FinishScreen.h"

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "ui/CoinsPanel.h"
#include "ui/FinishScreenCloseBtn.h"
#include "ui/FinishScreenDoubleRewardBtn.h"
#include "ui/FinishScreenRewardCoinsCountText.h"
#include "ui/FinishScreenRewardFlight.h"
#include "ui/RewardCoinImg.h"
#include "ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/tasks/Completion.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <string>

FinishScreen* FinishScreen::s_instance = nullptr;

namespace {
// Evaluated during static initialisation just to register the reset; the value itself carries no
// information.
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { FinishScreen::s_instance = nullptr; });
    return true;
}();

using Analytics = GameEventsAnalyticsManager;

} // namespace

FinishScreen::FinishScreen()
{
    eng::SingleInstance<FinishScreen>::Take(s_instance, this);
}

// Of this class's own fields only the widget references are copied: callbacks, reward and flags
// start fresh, and the copy claims the instance slot as a new screen does.
FinishScreen::FinishScreen(const FinishScreen& other)
    : BaseScreen(other), descrText(other.descrText), doubleRewardBtn(other.doubleRewardBtn), closeBtn(other.closeBtn),
      starsCountText(other.starsCountText), starsRewardCoinsText(other.starsRewardCoinsText),
      timerCountText(other.timerCountText), timerRewardCoinsText(other.timerRewardCoinsText),
      starCoinsImgTr(other.starCoinsImgTr), timerCoinsImgTr(other.timerCoinsImgTr), flyParent(other.flyParent)
{
    eng::SingleInstance<FinishScreen>::Take(s_instance, this);
}

FinishScreen::~FinishScreen()
{
    eng::SingleInstance<FinishScreen>::Release(s_instance, this);
}

bool FinishScreen::IsActive() { return s_instance != nullptr && s_instance->gameObject()->activeSelf(); }

eng::Button* FinishScreen::closeButton() const
{
    return closeBtn ? closeBtn->GetComponent<eng::Button>() : nullptr;
}

eng::Button* FinishScreen::doubleButton() const
{
    return doubleRewardBtn ? doubleRewardBtn->GetComponent<eng::Button>() : nullptr;
}

void FinishScreen::Awake()
{
    BaseScreen::Awake();
    eng::SingleInstance<FinishScreen>::Take(s_instance, this);
    if (eng::Button* b = doubleButton())
        b->onClick().Add(this, [this] { onDoubleRewardClick(); });
    if (eng::Button* b = closeButton())
        b->onClick().Add(this, [this] { onCloseClick(); });
}

void FinishScreen::setButtonsInteractable(bool interactable)
{
    if (eng::Button* b = doubleButton())
        b->interactable = interactable;
    if (eng::Button* b = closeButton())
        b->interactable = interactable;
}

// A missing, locked or hidden button makes this false, so it stays false until openTask has
// unlocked both.
bool FinishScreen::ChoicesLive() const
{
    eng::Button* d = doubleButton();
    eng::Button* c = closeButton();
    return d != nullptr && c != nullptr && d->interactable && c->interactable && d->gameObject()->activeInHierarchy() &&
           c->gameObject()->activeInHierarchy();
}

void FinishScreen::Show(std::function<void()> onShowCallback, std::function<void(BtnTypes)> onBtnClicked,
                        std::function<void()> onStartHideCallback)
{
    setScreenType();
    mOnShowCallback = std::move(onShowCallback);
    mBtnClickedCallback = std::move(onBtnClicked);
    mOnStartHideCallback = std::move(onStartHideCallback);
    gameObject()->SetActive(true);
    if (doubleRewardBtn)
        doubleRewardBtn->gameObject()->SetActive(false);
    if (closeBtn)
        closeBtn->gameObject()->SetActive(false);
    LocalizationManager::SetLoca(descrText, "key_finishscreen_descr", {std::to_string(GlobalGameData::Level())});
    Analytics::SendEvent__offer_show_popup(Analytics::OfferShowPopupTypes::victory_x3);
    // A previous opening may still be running; stopping it before the flags are reset keeps two
    // openTasks from driving the same widgets.
    StopAllTasks();
    mCloseShown = false;
    mChoosing = false;
    mOpenTask = StartTask(openTask());
}

eng::Task FinishScreen::openTask()
{
    mReward = GlobalGameData::CalculateRewardData();
    if (starsCountText)
        starsCountText->SetText(std::to_string(GlobalGameData::StarsScore()));
    const int secs = GlobalGameData::Timer();
    // 125 s reads 2:05; whole hours drop out, so 3725 s reads 2:05 as well.
    if (timerCountText)
        timerCountText->SetText(eng::Format("{0:D1}:{1:D2}", (secs / 60) % 60, secs % 60));
    // Emptied, like the coins scaled to zero below, so nothing from an earlier opening is seen
    // before the animations start.
    for (FinishScreenRewardCoinsCountText* t : {starsRewardCoinsText.Get(), timerRewardCoinsText.Get()})
        if (t && t->text)
            t->text->SetText("");
    for (RewardCoinImg* coin : {starCoinsImgTr.Get(), timerCoinsImgTr.Get()})
        if (coin)
            coin->transform()->SetLocalScale({0, 0, 0});

    eng::Completion<> shown;
    showScreen(shown.Callback(), mBackFadeValue);
    co_await shown;
    if (mOnShowCallback)
        mOnShowCallback();

    mAdShowed = false;
    // The flag goes on to HideThenReport, which then leaves out the interstitial after the hide,
    // so collecting does not bring a second one.
    if (GlobalGameData::AdGameNextLevelBeforeIsActive() && eng::Random::Range(0, 2) == 0) {
        mAdShowed = true;
        co_await FinishScreenRewardFlight::RunInterstitial(PlacementId::game_next_level_before);
    }

    co_await eng::WaitSeconds(0.1f);
    if (starCoinsImgTr)
        starCoinsImgTr->ShowAnim(nullptr);
    co_await eng::WaitSeconds(0.1f);
    // Only the timer coin is waited for, as it starts last. When it is missing the wait is
    // completed by hand; otherwise the opening would hang here for good.
    eng::Completion<> timeCoinShown;
    if (timerCoinsImgTr)
        timerCoinsImgTr->ShowAnim(timeCoinShown.Callback());
    else
        timeCoinShown.Complete();
    co_await timeCoinShown;

    eng::Completion<> counted;
    if (starsRewardCoinsText)
        starsRewardCoinsText->StartCountAnim(mReward.CoinsForStars, nullptr);
    if (timerRewardCoinsText)
        timerRewardCoinsText->StartCountAnim(mReward.CoinsForTimer, counted.Callback());
    else
        counted.Complete();
    co_await counted;

    const bool closeDelay = GlobalGameData::WinpopupCloseButtonDelay();
    eng::Completion<> doubleShown;
    // With a factor of 3 and 20 + 10 coins the button offers 90.
    const int doubled = GlobalGameData::FinishRewardMultiplierKoeff() * (mReward.CoinsForStars + mReward.CoinsForTimer);
    if (doubleRewardBtn)
        doubleRewardBtn->ShowAnim(GlobalGameData::FinishRewardMultiplierKoeff(), doubled,
                                  doubleShown.Callback());
    else
        doubleShown.Complete();
    // The collect button may already be on its way in during the double button's animation, but it
    // takes no taps until its turn below.
    if (eng::Button* c = closeButton())
        c->interactable = false;
    if (!closeDelay && closeBtn)
        closeBtn->ShowAnim(nullptr);
    co_await doubleShown;
    // ShowAnim has already made this button live, so it may have been pressed during its
    // animation; mChoosing then keeps it locked.
    if (eng::Button* d = doubleButton(); d && !mChoosing)
        d->interactable = true;
    if (!closeDelay) {
        mCloseShown = true;
        if (eng::Button* c = closeButton(); c && !mChoosing)
            c->interactable = true;
        co_return;
    }
    // With the delay on, collect starts to come in two seconds after the double button has
    // settled.
    co_await eng::WaitSeconds(2.0f);
    eng::Completion<> closeShown;
    if (closeBtn)
        closeBtn->ShowAnim(closeShown.Callback());
    else
        closeShown.Complete();
    co_await closeShown;
    mCloseShown = true;
    // Double may have been pressed during the delay; its video then decides when collect is live.
    if (eng::Button* c = closeButton(); c && !mChoosing)
        c->interactable = true;
}

void FinishScreen::report(BtnTypes btn)
{
    // Taken out before the call: each opening reports at most once, and a callback that calls Show
    // again keeps the one it has just set.
    auto callback = std::move(mBtnClickedCallback);
    mBtnClickedCallback = nullptr;
    if (callback)
        callback(btn);
}

void FinishScreen::onCloseClick()
{
    setButtonsInteractable(false);
    mChoosing = true;
    // Ends an opening still in progress. It has to come before StartTask, or closeTask would be
    // stopped as well.
    StopAllTasks();
    StartTask(closeTask());
}

eng::Task FinishScreen::closeTask()
{
    const FinishScreenRewardFlight::Rows rows{starCoinsImgTr, starsRewardCoinsText, timerCoinsImgTr,
                                              timerRewardCoinsText};
    co_await FinishScreenRewardFlight::FlyCoinsToPanel(rows, flyParent ? flyParent.Get() : transform());

    // On this path the coins are credited after the flight, unlike in doubleTask, which credits
    // them first.
    GlobalGameData::GetReward(false);
    GlobalGameData::LevelRewardShown();
    if (mOnStartHideCallback)
        mOnStartHideCallback();
    FinishScreenRewardFlight::HideThenReport([this](std::function<void()> hidden) { hideScreen(std::move(hidden)); },
                                             mAdShowed, [this] { report(BtnTypes::NoThanks); });
}

void FinishScreen::onDoubleRewardClick()
{
    // The opening goes on: it may still have the collect button to bring in.
    setButtonsInteractable(false);
    // While this is set, openTask still records that collect has come in but leaves both buttons
    // locked.
    mChoosing = true;
    StartTask(doubleTask());
}

// Any result other than Canceled or NotReady counts as paid. Only the opening is stopped then,
// since StopAllTasks would end this task too.
eng::Task FinishScreen::doubleTask()
{
    // With no video ready this value stands, and the offer is open again just as after a cancelled
    // video.
    AdShowResTypes result = AdShowResTypes::NotReady;
    if (AdsManager::AdIsReady(PlacementId::victory_x3)) {
        eng::Completion<AdShowResTypes> adShown;
        AdsManager::ShowAd(PlacementId::victory_x3, adShown.Callback(), GlobalGameData::RewardCoinsForDoubleReward());
        result = co_await adShown;
    }
    if (result == AdShowResTypes::Canceled || result == AdShowResTypes::NotReady) {
        mChoosing = false;
        if (eng::Button* d = doubleButton())
            d->interactable = true;
        // If collect has not come in yet it stays locked here; with mChoosing already false,
        // openTask unlocks it on arrival.
        if (eng::Button* c = closeButton())
            c->interactable = mCloseShown;
        co_return;
    }
    // Paid: the collect button is no longer wanted, even if it is still on its way in. The video
    // paid for the doubled reward: it is credited now, and the flight only shows it.
    if (mOpenTask)
        StopTask(mOpenTask);
    GlobalGameData::GetReward(true);
    eng::Completion<> flown;
    if (doubleRewardBtn)
        doubleRewardBtn->StartGetRewardAnim(flyParent ? flyParent.Get() : transform(), FinishScreenRewardFlight::CoinsPanelIconPos(),
                                            flown.Callback());
    else
        flown.Complete();
    co_await flown;
    GlobalGameData::LevelRewardShown();
    if (mOnStartHideCallback)
        mOnStartHideCallback();
    // No interstitial on this path: the choice is reported as soon as the screen is hidden.
    hideScreen([this] { report(BtnTypes::Double); });
}

eng::Button* FinishScreen::backButton() const
{
    return closeButton();
}
