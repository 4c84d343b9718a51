/*
 * Watches the main scene's screens and calls back for a picture once one has stayed open for 0.9
 * seconds, and for one of the level after more than four seconds of undisturbed play. Attach
 * creates the watcher on an object that outlives scene loads. Update first gathers the screens
 * through collect, then compares each one's opening time with the clock; closing a screen arms it
 * again.
 */
#include "ScreenshotWatcher.h"

#include "core/GlobalGameData.h"
#include "ui/AdsBoosterScreen.h"
#include "ui/CheckInternetWarningScreen.h"
#include "ui/DailyHintScreen.h"
#include "ui/HelpScreen.h"
#include "ui/LifeLoseScreen.h"
#include "ui/LifeRefillScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/StartPauseScreen.h"
#include "ui/UIManager.h"

#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"

using namespace eng;

// The callback is set after the component is added; Update does nothing while it is empty.
ScreenshotWatcher* ScreenshotWatcher::Attach(std::function<void(const std::string& name)> request)
{
    GameObject* go = GameObject::Create("ScreenshotWatcher");
    Object::DontDestroyOnLoad(go);
    auto* watcher = go->AddComponent<ScreenshotWatcher>();
    watcher->requestScreenshot = std::move(request);
    return watcher;
}

void ScreenshotWatcher::collect()
{
    UIManager* ui = UIManager::instance;
    if (!ui)
        return;
    // Set only once a UIManager exists, so collect is retried each frame until then and the list
    // is filled a single time.
    mCollected = true;
    auto add = [this](const char* name, Component* c) {
        if (c)
            mWatched.push_back({name, c->gameObject()});
    };
    add("start_pause_screen", ui->startpauseScreenUI.Get());
    add("options_screen", ui->optionsScreenUI.Get());
    add("help_screen", ui->helpScreenUI.Get());
    add("finish_screen", ui->finishScreenUI.Get());
    add("life_lose_screen", ui->lifeLoseScreenUI.Get());
    add("life_refill_screen", ui->lifeRefillScreenUI.Get());
    add("add_time_screen", ui->addTimeScreenUI.Get());
    add("bomb_screen", ui->bombScreenUI.Get());
    add("ads_booster_screen", ui->adsBoosterScreen.Get());
    add("daily_hint_screen", ui->dailyHintScreen.Get());
    add("check_internet_screen", ui->checkInternetWarningScreenUI.Get());
    add("preloader_screen", ui->preloaderScreenUI.Get());
    add("shop_placeholder", ui->shopScreen.Get());
    add("gifts_placeholder", ui->giftsScreenUI.Get());
}

void ScreenshotWatcher::Update()
{
    if (!requestScreenshot)
        return;
    if (!mCollected)
        collect();
    const float now = Time::time();
    for (Watched& w : mWatched) {
        GameObject* go = w.object.Get();
        // A destroyed screen counts as closed.
        const bool active = go && go->activeInHierarchy();
        if (!active) {
            w.activeSince = -1.0f;
            w.shot = false;
            continue;
        }
        // A negative time means "not open".
        if (w.activeSince < 0.0f)
            w.activeSince = now;
        // One picture per opening: a screen opened at 10.0 is taken on the first frame from 10.9
        // on, as "options_screen_1", and its next opening gives "_2" until the limit is reached.
        if (!w.shot && now - w.activeSince >= 0.9f && w.count < maxShotsPerScreen) {
            w.shot = true;
            requestScreenshot(w.name + "_" + std::to_string(++w.count));
        }
    }
    // the level itself, a few seconds into play
    const bool playing = GlobalGameData::CurrentGameState == GameStates::InGame && !StartPauseScreen::IsShowing() &&
                         BaseScreen::s_ActivePopups.empty();
    // A pause or popup restarts the four-second wait, so one level can give several pictures, six
    // in all per run.
    if (!playing) {
        mPlaySince = -1.0f;
        mLevelShot = false;
        return;
    }
    if (mPlaySince < 0.0f)
        mPlaySince = now;
    if (!mLevelShot && now - mPlaySince > 4.0f && mLevelShots < 6) {
        mLevelShot = true;
        requestScreenshot("level_play_" + std::to_string(++mLevelShots));
    }
}
