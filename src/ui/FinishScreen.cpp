#include "ui/FinishScreen.h"

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "ui/CoinsPanel.h"
#include "ui/FinishScreenCloseBtn.h"
#include "ui/FinishScreenDoubleRewardBtn.h"
#include "ui/FinishScreenRewardCoinsCountText.h"
#include "ui/RewardCoinImg.h"
#include "ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <memory>
#include <string>

FinishScreen* FinishScreen::s_instance = nullptr;

namespace {
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { FinishScreen::s_instance = nullptr; });
    return true;
}();

using Analytics = GameEventsAnalyticsManager;

eng::Vector3 coinsPanelIconPos()
{
    CoinsPanel* panel = UIManager::GetCoinsPanel();
    if (panel && panel->IconGO())
        return panel->IconGO()->transform()->position();
    return {540.0f, 1800.0f, 0.0f};
}
} // namespace

FinishScreen::FinishScreen()
{
    s_instance = this;
}

FinishScreen::FinishScreen(const FinishScreen& other)
    : BaseScreen(other), descrText(other.descrText), doubleRewardBtn(other.doubleRewardBtn), closeBtn(other.closeBtn),
      starsCountText(other.starsCountText), starsRewardCoinsText(other.starsRewardCoinsText),
      timerCountText(other.timerCountText), timerRewardCoinsText(other.timerRewardCoinsText),
      starCoinsImgTr(other.starCoinsImgTr), timerCoinsImgTr(other.timerCoinsImgTr), flyParent(other.flyParent)
{
    s_instance = this;
}

FinishScreen::~FinishScreen()
{
    if (s_instance == this)
        s_instance = nullptr;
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
    s_instance = this;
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
    StopAllTasks();
    mCloseShown = false;
    mChoosing = false;
    mOpenTask = StartTask(openTask());
}

eng::Task FinishScreen::runInterstitial(PlacementId placement)
{
    if (!AdsManager::AdIsReady(placement))
        co_return;
    auto done = std::make_shared<bool>(false);
    AdsManager::ShowAd(placement, [done](AdShowResTypes) { *done = true; }, -1);
    while (!*done)
        co_await eng::NextFrame();
}

eng::Task FinishScreen::openTask()
{
    mReward = GlobalGameData::CalculateRewardData();
    if (starsCountText)
        starsCountText->SetText(std::to_string(GlobalGameData::StarsScore()));
    const int secs = GlobalGameData::Timer();
    if (timerCountText)
        timerCountText->SetText(eng::Format("{0:D1}:{1:D2}", (secs / 60) % 60, secs % 60));
    for (FinishScreenRewardCoinsCountText* t : {starsRewardCoinsText.Get(), timerRewardCoinsText.Get()})
        if (t && t->text)
            t->text->SetText("");
    for (RewardCoinImg* coin : {starCoinsImgTr.Get(), timerCoinsImgTr.Get()})
        if (coin)
            coin->transform()->SetLocalScale({0, 0, 0});

    auto shown = std::make_shared<bool>(false);
    showScreen([shown] { *shown = true; }, mBackFadeValue);
    while (!*shown)
        co_await eng::NextFrame();
    if (mOnShowCallback)
        mOnShowCallback();

    mAdShowed = false;
    if (GlobalGameData::AdGameNextLevelBeforeIsActive() && eng::Random::Range(0, 2) == 0) {
        mAdShowed = true;
        co_await runInterstitial(PlacementId::game_next_level_before);
    }

    co_await eng::WaitSeconds(0.1f);
    if (starCoinsImgTr)
        starCoinsImgTr->ShowAnim(nullptr);
    co_await eng::WaitSeconds(0.1f);
    auto timeCoinShown = std::make_shared<bool>(false);
    if (timerCoinsImgTr)
        timerCoinsImgTr->ShowAnim([timeCoinShown] { *timeCoinShown = true; });
    else
        *timeCoinShown = true;
    while (!*timeCoinShown)
        co_await eng::NextFrame();

    auto counted = std::make_shared<bool>(false);
    if (starsRewardCoinsText)
        starsRewardCoinsText->StartCountAnim(mReward.CoinsForStars, nullptr);
    if (timerRewardCoinsText)
        timerRewardCoinsText->StartCountAnim(mReward.CoinsForTimer, [counted] { *counted = true; });
    else
        *counted = true;
    while (!*counted)
        co_await eng::NextFrame();

    const bool closeDelay = GlobalGameData::WinpopupCloseButtonDelay();
    auto doubleShown = std::make_shared<bool>(false);
    const int doubled = GlobalGameData::FinishRewardMultiplierKoeff() * (mReward.CoinsForStars + mReward.CoinsForTimer);
    if (doubleRewardBtn)
        doubleRewardBtn->ShowAnim(GlobalGameData::FinishRewardMultiplierKoeff(), doubled,
                                  [doubleShown] { *doubleShown = true; });
    else
        *doubleShown = true;
    if (eng::Button* c = closeButton())
        c->interactable = false;
    if (!closeDelay && closeBtn)
        closeBtn->ShowAnim(nullptr);
    while (!*doubleShown)
        co_await eng::NextFrame();
    if (eng::Button* d = doubleButton(); d && !mChoosing)
        d->interactable = true;
    if (!closeDelay) {
        mCloseShown = true;
        if (eng::Button* c = closeButton(); c && !mChoosing)
            c->interactable = true;
        co_return;
    }
    co_await eng::WaitSeconds(2.0f);
    auto closeShown = std::make_shared<bool>(false);
    if (closeBtn)
        closeBtn->ShowAnim([closeShown] { *closeShown = true; });
    else
        *closeShown = true;
    while (!*closeShown)
        co_await eng::NextFrame();
    mCloseShown = true;
    // Double may have been pressed during the delay; its video then decides when collect is live.
    if (eng::Button* c = closeButton(); c && !mChoosing)
        c->interactable = true;
}

void FinishScreen::report(BtnTypes btn)
{
    auto callback = std::move(mBtnClickedCallback);
    mBtnClickedCallback = nullptr;
    if (callback)
        callback(btn);
}

void FinishScreen::onCloseClick()
{
    setButtonsInteractable(false);
    mChoosing = true;
    StopAllTasks();
    StartTask(closeTask());
}

eng::Task FinishScreen::closeTask()
{
    const eng::Vector3 end = coinsPanelIconPos();
    eng::Transform* parent = flyParent ? flyParent.Get() : transform();
    auto landed = std::make_shared<bool>(false);
    if (starCoinsImgTr)
        starCoinsImgTr->StartFlyAnim(false, parent, end, nullptr);
    if (starsRewardCoinsText)
        starsRewardCoinsText->StartFadeAnim(nullptr);
    co_await eng::WaitSeconds(0.2f);
    if (timerCoinsImgTr)
        timerCoinsImgTr->StartFlyAnim(false, parent, end, [landed] { *landed = true; });
    else
        *landed = true;
    if (timerRewardCoinsText)
        timerRewardCoinsText->StartFadeAnim(nullptr);
    while (!*landed)
        co_await eng::NextFrame();

    GlobalGameData::GetReward(false);
    GlobalGameData::LevelRewardShown();
    if (mOnStartHideCallback)
        mOnStartHideCallback();
    auto hidden = std::make_shared<bool>(false);
    hideScreen([hidden] { *hidden = true; });
    // the screen is inactive now; the rest runs on the UI manager
    const bool adShowed = mAdShowed;
    FinishScreen* self = this;
    auto tail = [](FinishScreen* screen, bool adAlreadyShown, std::shared_ptr<bool> hiddenFlag) -> eng::Task {
        while (!*hiddenFlag)
            co_await eng::NextFrame();
        if (!adAlreadyShown)
            co_await screen->runInterstitial(PlacementId::game_next_level);
        screen->report(BtnTypes::NoThanks);
    };
    if (UIManager::instance)
        UIManager::instance->StartTask(tail(self, adShowed, hidden));
}

void FinishScreen::onDoubleRewardClick()
{
    // The opening goes on: it may still have the collect button to bring in.
    setButtonsInteractable(false);
    mChoosing = true;
    StartTask(doubleTask());
}

eng::Task FinishScreen::doubleTask()
{
    auto result = std::make_shared<AdShowResTypes>(AdShowResTypes::NotReady);
    if (AdsManager::AdIsReady(PlacementId::victory_x3)) {
        auto done = std::make_shared<bool>(false);
        AdsManager::ShowAd(PlacementId::victory_x3,
                           [done, result](AdShowResTypes r) {
                               *result = r;
                               *done = true;
                           },
                           GlobalGameData::RewardCoinsForDoubleReward());
        while (!*done)
            co_await eng::NextFrame();
    }
    if (*result == AdShowResTypes::Canceled || *result == AdShowResTypes::NotReady) {
        mChoosing = false;
        if (eng::Button* d = doubleButton())
            d->interactable = true;
        if (eng::Button* c = closeButton())
            c->interactable = mCloseShown;
        co_return;
    }
    // Paid: the collect button is no longer wanted, even if it is still on its way in. The video
    // paid for the doubled reward: it is credited now, and the flight only shows it.
    if (mOpenTask)
        StopTask(mOpenTask);
    GlobalGameData::GetReward(true);
    auto flown = std::make_shared<bool>(false);
    if (doubleRewardBtn)
        doubleRewardBtn->StartGetRewardAnim(flyParent ? flyParent.Get() : transform(), coinsPanelIconPos(),
                                            [flown] { *flown = true; });
    else
        *flown = true;
    while (!*flown)
        co_await eng::NextFrame();
    GlobalGameData::LevelRewardShown();
    if (mOnStartHideCallback)
        mOnStartHideCallback();
    hideScreen([this] { report(BtnTypes::Double); });
}

eng::Button* FinishScreen::backButton() const
{
    return closeButton();
}
