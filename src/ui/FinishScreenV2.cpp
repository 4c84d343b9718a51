#include "ui/FinishScreenV2.h"

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "ui/CoinsPanel.h"
#include "ui/FinishScreenDoubleRewardBtnV2.h"
#include "ui/FinishScreenMultiplyPanel.h"
#include "ui/FinishScreenRewardCoinsCountText.h"
#include "ui/RewardCoinImg.h"
#include "ui/UIManager.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/tasks/NextFrame.h"
#include "engine/tasks/WaitSeconds.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <memory>
#include <string>

FinishScreenV2* FinishScreenV2::s_instance = nullptr;

namespace {
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { FinishScreenV2::s_instance = nullptr; });
    return true;
}();

using Analytics = GameEventsAnalyticsManager;

constexpr float kCountSecs = 1.0f;

eng::Vector3 coinsPanelIconPos()
{
    CoinsPanel* panel = UIManager::GetCoinsPanel();
    if (panel && panel->IconGO())
        return panel->IconGO()->transform()->position();
    return {540.0f, 1800.0f, 0.0f};
}
} // namespace

FinishScreenV2::FinishScreenV2()
{
    s_instance = this;
}

FinishScreenV2::FinishScreenV2(const FinishScreenV2& other)
    : BaseScreen(other), descrText(other.descrText), doubleRewardBtn(other.doubleRewardBtn), closeBtn(other.closeBtn),
      starsCountText(other.starsCountText), starsRewardCoinsText(other.starsRewardCoinsText),
      timerCountText(other.timerCountText), timerRewardCoinsText(other.timerRewardCoinsText),
      mMultiplyPanel(other.mMultiplyPanel), starCoinsImgTr(other.starCoinsImgTr),
      timerCoinsImgTr(other.timerCoinsImgTr), flyParent(other.flyParent), m_DefSize(other.m_DefSize),
      m_MultiplierSize(other.m_MultiplierSize)
{
    s_instance = this;
}

FinishScreenV2::~FinishScreenV2()
{
    if (s_instance == this)
        s_instance = nullptr;
}

bool FinishScreenV2::IsActive() { return s_instance != nullptr && s_instance->gameObject()->activeSelf(); }

eng::Button* FinishScreenV2::multiplyButton() const
{
    return doubleRewardBtn ? doubleRewardBtn->GetComponent<eng::Button>() : nullptr;
}

void FinishScreenV2::Awake()
{
    BaseScreen::Awake();
    s_instance = this;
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
    gameObject()->SetActive(true);
    mMultiplierClicked = false;
    if (doubleRewardBtn)
        doubleRewardBtn->gameObject()->SetActive(true);
    if (closeBtn)
        closeBtn->gameObject()->SetActive(true);
    setButtonsInteractable(false);
    LocalizationManager::SetLoca(descrText, "key_finishscreen_descr", {std::to_string(GlobalGameData::Level())});
    Analytics::SendEvent__offer_show_popup(Analytics::OfferShowPopupTypes::victory_multiplier);
    StopAllTasks();
    StartTask(openTask());
}

eng::Task FinishScreenV2::runInterstitial(PlacementId placement)
{
    if (!AdsManager::AdIsReady(placement))
        co_return;
    auto done = std::make_shared<bool>(false);
    AdsManager::ShowAd(placement, [done](AdShowResTypes) { *done = true; }, -1);
    while (!*done)
        co_await eng::NextFrame();
}

eng::Task FinishScreenV2::openTask()
{
    mRewardData = GlobalGameData::CalculateRewardData();
    if (starsCountText)
        starsCountText->SetText(std::to_string(GlobalGameData::StarsScore()));
    const int secs = std::max(0, GlobalGameData::Timer());
    if (timerCountText)
        timerCountText->SetText(eng::Format("{0:D1}:{1:D2}", secs / 60, secs % 60));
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
        panel->OnMultiplierChangedEvent.Remove(this);
        if (withBar)
            panel->OnMultiplierChangedEvent.Add(this, [this](int m) { OnMultiplierChanged(m); });
        // Enabling the bar clears its choice and starts the sweep; disabling it stops it.
        panel->gameObject()->SetActive(false);
        panel->gameObject()->SetActive(withBar);
    }
    if (doubleRewardBtn) {
        doubleRewardBtn->UpdateTextWithMultiplier(panel ? panel->SelectedMultiplier() : 1);
        doubleRewardBtn->gameObject()->SetActive(withBar);
    }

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
    setButtonsInteractable(true);
}

void FinishScreenV2::OnMultiplierChanged(int multiplier)
{
    if (doubleRewardBtn)
        doubleRewardBtn->UpdateTextWithMultiplier(multiplier);
}

void FinishScreenV2::OnMultiplyClick()
{
    if (FinishScreenMultiplyPanel* panel = mMultiplyPanel.Get())
        panel->Stop();
    setButtonsInteractable(false);
    StartTask(multiplyTask());
}

eng::Task FinishScreenV2::multiplyTask()
{
    auto result = std::make_shared<AdShowResTypes>(AdShowResTypes::NotReady);
    if (AdsManager::AdIsReady(PlacementId::MultiplyReward)) {
        auto done = std::make_shared<bool>(false);
        AdsManager::ShowAd(PlacementId::MultiplyReward,
                           [done, result](AdShowResTypes r) {
                               *result = r;
                               *done = true;
                           },
                           -1);
        while (!*done)
            co_await eng::NextFrame();
    }
    FinishScreenMultiplyPanel* panel = mMultiplyPanel.Get();
    if (*result != AdShowResTypes::Watched && *result != AdShowResTypes::Clicked) {
        // No video: both choices come back and the sweep starts again from the left end.
        setButtonsInteractable(true);
        if (panel)
            panel->StartPlay();
        if (doubleRewardBtn)
            doubleRewardBtn->UpdateTextWithMultiplier(panel ? panel->SelectedMultiplier() : 1);
        co_return;
    }

    if (doubleRewardBtn)
        doubleRewardBtn->gameObject()->SetActive(false);
    mAdShowed = true;
    mMultiplierClicked = true;
    const int multiplier = panel ? panel->SelectedMultiplier() : 1;
    // Paid for by the video: credited now (the win's save holds the standard part already), so a
    // game ended before the collect tap keeps it. The counts and the flight only show it.
    GlobalGameData::GetReward(multiplier);
    if (starsRewardCoinsText)
        starsRewardCoinsText->StartCountAnim(mRewardData.CoinsForStars, mRewardData.CoinsForStars * multiplier,
                                             nullptr);
    auto counted = std::make_shared<bool>(false);
    if (timerRewardCoinsText)
        timerRewardCoinsText->StartCountAnim(mRewardData.CoinsForTimer, mRewardData.CoinsForTimer * multiplier,
                                             [counted] { *counted = true; });
    else
        *counted = true;
    // The count's own tween ends the wait; its length bounds it should the label be switched off.
    float waited = 0.0f;
    while (!*counted && waited < kCountSecs + 1.0f) {
        co_await eng::NextFrame();
        waited += eng::Time::deltaTime();
    }
    if (eng::Button* b = closeBtn.Get())
        b->interactable = true;
}

void FinishScreenV2::onCloseClick()
{
    setButtonsInteractable(false);
    if (FinishScreenMultiplyPanel* panel = mMultiplyPanel.Get())
        panel->Stop();
    StopAllTasks();
    StartTask(closeTask());
}

eng::Task FinishScreenV2::closeTask()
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

    if (!mMultiplierClicked)
        GlobalGameData::GetReward(false);
    GlobalGameData::LevelRewardShown();
    if (mOnStartHideCallback)
        mOnStartHideCallback();
    auto hidden = std::make_shared<bool>(false);
    hideScreen([hidden] { *hidden = true; });
    // The screen is inactive once hidden: the rest runs on the UI manager.
    auto tail = [](FinishScreenV2* screen, bool adAlreadyShown, std::shared_ptr<bool> hiddenFlag) -> eng::Task {
        while (!*hiddenFlag)
            co_await eng::NextFrame();
        if (!adAlreadyShown)
            co_await screen->runInterstitial(PlacementId::game_next_level);
        screen->report(BtnTypes::NoThanks);
    };
    if (UIManager::instance)
        UIManager::instance->StartTask(tail(this, mAdShowed, hidden));
    else
        report(BtnTypes::NoThanks);
}

void FinishScreenV2::report(BtnTypes btn)
{
    auto callback = std::move(mBtnClickedCallback);
    mBtnClickedCallback = nullptr;
    if (callback)
        callback(btn);
}
