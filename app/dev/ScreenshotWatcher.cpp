/*
 * Decides when something on screen is worth a picture and passes a numbered name to the
 * requestScreenshot callback; no picture is taken here. Popups registered in collect() report
 * through events, while the menus, shop, finish screens, overlays and level are polled in
 * Update(), which acts when a condition becomes true and re-arms when it ends. Both routes end in
 * shoot(), which keeps one count per name and so caps repeats. Nothing is watched until
 * UIManager::instance exists.
 */
#include "dev/ScreenshotWatcher.h"

#include "SdkSelection.h"

#include "core/GlobalGameData.h"
#include "core/InternetChecker.h"
#include "ui/AdsBoosterScreen.h"
#include "ui/CheckInternetWarningScreen.h"
#include "ui/DailyHintScreen.h"
#include "game/gameplay/TutorialGameUI.h"
#include "ui/FinishScreen.h"
#include "ui/FinishScreenMultiplyPanel.h"
#include "ui/FinishScreenV2.h"
#include "ui/RateGameScreen.h"
#include "ui/RateGameScreen_StarsController.h"
#include "ui/HelpScreen.h"
#include "ui/LifeLoseScreen.h"
#include "ui/LifeRefillScreen.h"
#include "ui/LoadErrorScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/StartPauseScreen.h"
#include "ui/ShopScreen.h"
#include "ui/UIManager.h"
#include "retention/GiftsScreen.h"

#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using namespace eng;

ScreenshotWatcher* ScreenshotWatcher::Attach(std::function<void(const std::string& name)> request)
{
    // The watcher gets an object of its own that outlives scene loads. The callback is set after
    // AddComponent(), and shoot() drops requests for as long as it is empty.
    GameObject* go = GameObject::Create("ScreenshotWatcher");
    Object::DontDestroyOnLoad(go);
    auto* watcher = go->AddComponent<ScreenshotWatcher>();
    watcher->requestScreenshot = std::move(request);
    return watcher;
}

void ScreenshotWatcher::shoot(const std::string& name, int maxShots)
{
    // The first use of a name creates its count at zero, and the reference makes the increment
    // below stick. With the default cap of 3, "shop_screen" yields shop_screen_1 to shop_screen_3
    // and later calls do nothing. A missing callback returns before the increment, so it uses up
    // no number.
    int& count = mCounts[name];
    if (count >= (maxShots > 0 ? maxShots : maxShotsPerScreen) || !requestScreenshot)
        return;
    requestScreenshot(name + "_" + std::to_string(++count));
}

void ScreenshotWatcher::watch(const char* name, BaseScreen* screen)
{
    if (!screen)
        return;
    // Stored before subscribing, so the handler finds the name even if the screen opens at once.
    // The screen pointer is the key, and OnDestroy() walks this map to unsubscribe.
    mWatched[screen] = name;
    screen->SubscribeOnShowDone(this, [this, screen](IBaseScreen*) {
        auto it = mWatched.find(screen);
        if (it != mWatched.end())
            shoot(it->second);
    });
}

void ScreenshotWatcher::collect()
{
    UIManager* ui = UIManager::instance;
    if (!ui)
        return;
    // Set once the manager is there, so the subscriptions are made a single time. A screen whose
    // reference is empty at this moment is skipped by watch() and not looked up again.
    mCollected = true;
    watch("options_screen", ui->optionsScreenUI.Get());
    watch("help_screen", ui->helpScreenUI.Get());
    watch("gdpr_screen", ui->gdprScreenUI.Get());
    watch("life_lose_screen", ui->lifeLoseScreenUI.Get());
    watch("life_refill_screen", ui->lifeRefillScreenUI.Get());
    watch("add_time_screen", ui->addTimeScreenUI.Get());
    watch("bomb_screen", ui->bombScreenUI.Get());
    watch("ads_booster_screen", ui->adsBoosterScreen.Get());
    watch("daily_hint_screen", ui->dailyHintScreen.Get());
    watch("check_internet_screen", ui->checkInternetWarningScreenUI.Get());
    watch("load_error_screen", ui->loadErrorScreenUI.Get());
    watch("restore_purchases_screen", ui->restorePurchasesSceenUI.Get());
    watch("rate_screen", ui->rateGameScreenUI.Get());
    // Gifts are followed by their change event instead of the show-done one, so one visit can ask
    // for several pictures; hence the cap of 8.
    if (GiftsScreen* gifts = ui->giftsScreenUI.Get())
        gifts->OnChangedEvent.Add(this, [this] { shoot("gifts_screen", 8); });
}

// The SDKs' windows once they stand, and the no-internet strip once it has slid in.
void ScreenshotWatcher::watchOverlays()
{
    const double now = Time::realtimeSinceStartupAsDouble();
    // the SDKs' own windows (a full-screen ad, the store's sheet and its message, the consent kit's
    // windows) once each has stood a moment; the same window is shot again after another one
    double settle = 0.0;
    const std::string window = SdkSelection::WindowToShoot(&settle);
    // A new name restarts the clock, and the name must then hold for settle seconds. With a settle
    // of 1.0, a window first seen at 20.0 is shot on the first frame at or after 21.0.
    // mSdkWindowShot keeps it from being shot again on the frames that follow.
    if (window != mSdkWindow) {
        mSdkWindow = window;
        mSdkWindowSince = now;
    } else if (!window.empty() && now - mSdkWindowSince >= settle && mSdkWindowShot != window) {
        mSdkWindowShot = window;
        shoot(window);
    }
    // With no window up the last name is forgotten, so the same window counts as new when it
    // returns.
    if (window.empty())
        mSdkWindowShot.clear();

    const bool bannerUp = InternetChecker::instance != nullptr && InternetChecker::instance->PanelVisible();
    // A negative mBannerSince means the strip is down. The first frame it is up only stores the
    // time, and the shot follows 0.7 seconds later, once per appearance.
    if (!bannerUp) {
        mBannerSince = -1.0;
        mBannerShot = false;
    } else if (mBannerSince < 0.0) {
        mBannerSince = now;
    } else if (!mBannerShot && now - mBannerSince >= 0.7) {
        mBannerShot = true;
        shoot("no_internet_banner");
    }
}

void ScreenshotWatcher::OnDestroy()
{
    // The handlers capture this, so they must be gone before the component is. The screens are
    // touched only while the UIManager still exists.
    for (auto& [screen, name] : mWatched)
        if (UIManager::instance && screen)
            screen->UnsubscribeOnShowDone(this);
    if (UIManager::instance && UIManager::instance->giftsScreenUI)
        UIManager::instance->giftsScreenUI->OnChangedEvent.Remove(this);
}

void ScreenshotWatcher::Update()
{
    if (!mCollected)
        collect();
    UIManager* ui = UIManager::instance;
    if (!ui)
        return;
    watchOverlays();

    // the menus are shot once their buttons take taps
    StartPauseScreen* menu = StartPauseScreen::IsShowing() ? StartPauseScreen::instance : nullptr;
    const bool menuLive = menu != nullptr && menu->startContinueBtn && menu->startContinueBtn->interactable;
    // a few frames in, once the buttons have taken their live colours
    mMenuLiveFrames = menuLive ? mMenuLiveFrames + 1 : 0;
    // Testing for exactly 6 fires once per stretch of live frames, and a frame without taps starts
    // the count again. A count above zero implies menuLive, so menu is not null here.
    if (mMenuLiveFrames == 6)
        shoot(menu->mCurType == StartPauseScreen::ScreenType::Pause ? "pause_screen" : "start_screen");
    // the shop once its content has faded in (after the base popup has opened)
    ShopScreen* shop = ui->shopScreen.Get();
    const bool shopLive =
        shop != nullptr && shop->gameObject()->activeInHierarchy() && shop->mCg && shop->mCg->alpha > 0.99f;
    // The flag follows shopLive every frame, so the shot falls on the change from false to true,
    // and closing the shop re-arms it. The finish and star checks below work the same way.
    if (shopLive && !mShopShot)
        shoot("shop_screen");
    mShopShot = shopLive;
    FinishScreen* finish = ui->finishScreenUI.Get();
    const bool finishLive = finish != nullptr && finish->gameObject()->activeInHierarchy() && finish->ChoicesLive();
    if (finishLive && !mFinishShot)
        shoot("finish_screen");
    mFinishShot = finishLive;
    // the multiplier screen once its buttons take taps, and again when the cursor sits on a new zone
    FinishScreenV2* finishV2 = ui->finishScreenV2UI.Get();
    Button* closeV2 = finishV2 ? finishV2->closeBtn.Get() : nullptr;
    const bool finishV2Live =
        closeV2 != nullptr && finishV2->gameObject()->activeInHierarchy() && closeV2->interactable;
    if (finishV2Live && !mFinishV2Shot) {
        // The name depends on the state at the moment the close button becomes live: no visible
        // bar, a bar already clicked, or a bar still waiting. If the button goes dead and live
        // again, the choice is made afresh.
        const FinishScreenMultiplyPanel* bar = finishV2->mMultiplyPanel.Get();
        const bool withBar = bar != nullptr && bar->gameObject()->activeInHierarchy();
        shoot(!withBar ? "finish_screen_v2" : finishV2->mMultiplierClicked ? "finish_screen_multiplied"
                                                                            : "finish_screen_multiplier");
    }
    mFinishV2Shot = finishV2Live;
    // the rate prompt's stars once a choice has filled them
    RateGameScreen* rate = ui->rateGameScreenUI.Get();
    RateGameScreen_StarsController* stars = rate ? rate->starsController.Get() : nullptr;
    const bool starsChosen =
        stars != nullptr && rate->gameObject()->activeInHierarchy() && rate->mStarsIndx > 0 && !stars->nowAnim;
    if (starsChosen && !mStarsShot)
        shoot("rate_screen_stars");
    mStarsShot = starsChosen;
    // a tutorial step once its spotlight, arrow and text are in
    TutorialGameUI* tutorial = ui->gameObject()->GetComponentInChildren<TutorialGameUI>(true);
    const bool tutorialOn = tutorial != nullptr && tutorial->Running();
    mTutorialFrames = tutorialOn ? mTutorialFrames + 1 : 0;
    if (mTutorialFrames == 60)
        shoot("tutorial");

    const bool playing = GlobalGameData::CurrentGameState == GameStates::InGame && !StartPauseScreen::IsShowing() &&
                         BaseScreen::s_ActivePopups.empty();
    // A pause or popup clears both the timer and the flag, so play must run another 2.5 seconds
    // before the next level shot. This returns early, so checks that also apply outside play have
    // to stand above it.
    if (!playing) {
        mPlaySince = -1.0f;
        mLevelShot = false;
        return;
    }
    const float now = Time::time();
    if (mPlaySince < 0.0f)
        mPlaySince = now;
    if (!mLevelShot && now - mPlaySince > 2.5f) {
        mLevelShot = true;
        shoot("level_play");
    }
}
