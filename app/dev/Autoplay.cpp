/*
 * Plays the game with fed input: each frame Update either runs one step of the queued gesture or,
 * with the queue empty and the thinking pause over, calls think. That asks one handler after
 * another, from SDK windows over consent, popups, menu and tutorial down to the level itself, and
 * the first to claim the moment ends the round. Handlers act by queueing taps, drags, wheel turns
 * or the back key, so an action takes effect some frames after it is chosen. Level events keep the
 * score and the per-level state, and the quota of levels leads to finish, which quits the engine.
 */
#include "dev/Autoplay.h"
#include "dev/FinishResultName.h"

#include "SdkSelection.h"

#include "ads/AdsManager.h"
#include "core/GlobalGameData.h"
#include "core/LevelDiff.h"
#include "core/MainController.h"
#include "game/BoosterHintBtn.h"
#include "game/HOGameHiddenItem.h"
#include "game/HOGameSceneManager.h"
#include "game/HOGamePlayController.h"
#include "game/gameplay/TutorContinueBtn.h"
#include "game/gameplay/TutorialGameUI.h"
#include "ui/AddTimeScreen.h"
#include "ui/AdsBoosterScreen.h"
#include "ui/BaseScreen.h"
#include "ui/BombScreen.h"
#include "ui/CheckInternetWarningScreen.h"
#include "ui/DailyHintScreen.h"
#include "ui/FinishScreen.h"
#include "ui/FinishScreenCloseBtn.h"
#include "ui/FinishScreenDoubleRewardBtn.h"
#include "ui/FinishScreenDoubleRewardBtnV2.h"
#include "ui/FinishScreenV2.h"
#include "ui/HelpScreen.h"
#include "ui/LifeHintsShopElement.h"
#include "purchases/IPurchaseItemStore.h"
#include "purchases/StorePurchaser.h"
#include "ui/ShopScreen.h"
#include "ui/ShopScreenItemAbstract.h"
#include "ui/CoinsPanel.h"
#include "ui/LifeLoseScreen.h"
#include "ui/LifeRefillScreen.h"
#include "ui/LoadErrorScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/RateGameScreen_StarsController.h"
#include "ui/StartPauseScreen.h"
#include "ui/ToggleBtn.h"
#include "ui/UIManager.h"
#include "purchases/IPurchaseItemLocal.h"

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace eng;

namespace {
// Down, Move and Up are all fed with this one pointer id, so the steps of a gesture belong to the
// same touch.
constexpr long long kFinger = 77;

// Where a UI element is on the screen: its rectangle's centre through its canvas.
bool screenPointOf(const RectTransform* rt, Vector2& out)
{
    // The dynamic_cast in press gives null for a button whose transform is no RectTransform.
    if (!rt)
        return false;
    const Canvas* canvas = rt->gameObject()->GetComponentInParent<Canvas>();
    if (!canvas)
        return false;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite each other, so their mean is the centre wherever the pivot
    // lies: (100, 40) and (300, 100) give (200, 70).
    const Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    out = canvas->CanvasToScreen(centre);
    return true;
}

bool usable(const Button* b) { return b != nullptr && b->gameObject()->activeInHierarchy() && b->IsInteractable(); }

// Gives null for a screen that is unset or hidden, so one if statement both tests for a screen and
// fetches it.
template <typename T>
T* shownScreen(const Ref<T>& ref)
{
    T* s = ref.Get();
    return s && s->gameObject()->activeInHierarchy() ? s : nullptr;
}
} // namespace

// Static, so the result can be read without the bot object; Attach sets it back to 0 for the next
// run.
int Autoplay::exitCode = 0;

// The object is inactive while the component is added and its fields are set, so Start cannot run
// before it has the right seed.
Autoplay* Autoplay::Attach(int levels, std::uint32_t seed)
{
    exitCode = 0;
    GameObject* go = GameObject::Create("Autoplay");
    Object::DontDestroyOnLoad(go);
    go->SetActive(false);
    auto* bot = go->AddComponent<Autoplay>();
    bot->levelsToPlay = levels;
    bot->seed = seed;
    go->SetActive(true);
    return bot;
}

// The same seed gives the same sequence of draws, but which decision takes which draw still
// depends on how the frames fall.
void Autoplay::Start()
{
    mRng.seed(seed);
    SdkSelection::AttachBot(seed);
    // The ad removal does not count as a pack: mPacksBought at 0 is what permits a second visit to
    // the shop.
    StorePurchaser::OnProductPurchasedEvent.Add(this, [this](const std::string& id) {
        if (id != "no_ads")
            ++mPacksBought;
    });
    MainController::OnLevelStartedEvent.Add(this, [this] { onLevelStarted(); });
    MainController::OnLevelFinishedEvent.Add(this, [this](FinishResults r) { onLevelFinished(r); });
}

// The events are static and the handlers capture this, so one left registered would be called on a
// destroyed bot.
void Autoplay::OnDestroy()
{
    MainController::OnLevelStartedEvent.Remove(this);
    MainController::OnLevelFinishedEvent.Remove(this);
    StorePurchaser::OnProductPurchasedEvent.Remove(this);
}

// The draw lies between 0 and 1, so p = 0.25 passes about one call in four. Every call moves mRng
// on, so adding or removing one changes all later choices for the same seed.
bool Autoplay::chance(double p)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(mRng) < p;
}

float Autoplay::uniform(float a, float b)
{
    return std::uniform_real_distribution<float>(a, b)(mRng);
}

// A level that starts when the quota is already played means the closing screens are behind, so
// the run ends without waiting for the deadline. The state of the last level is cleared for the
// next one.
void Autoplay::onLevelStarted()
{
    if (played >= levelsToPlay) {
        finish();
        return;
    }
    mLevelRunning = true;
    mLevelStartTime = Time::time();
    // now and then a level is let run out of time, so the loss paths are played too
    mIdleLevel = played > 0 && chance(idleChance);
    mTargetMisses = 0;
    // No count of items can equal -1, so the first target of a level is not taken for a repeated
    // one.
    mLastItemsLeft = -1;
    mLastTarget = nullptr;
    // Failures are kept by item name, so an item of the same name in the next level would
    // otherwise start with old failures against it.
    mFailedTaps.clear();
    mPausedOnce = false;
}

void Autoplay::onLevelFinished(FinishResults result)
{
    mLevelRunning = false;
    ++played;
    const bool win = result == FinishResults::Success;
    if (win)
        ++won;
    else
        ++lost;
    const auto diff = GlobalGameData::LevelDifficulty();
    // Rounded to the nearest second: 61.4 prints as 61 and 61.5 as 62.
    const int seconds = static_cast<int>(std::lround(Time::time() - mLevelStartTime));
    std::printf("level %d %s %s time=%d stars=%d coins=%d\n", GlobalGameData::Level(),
                diff ? diff->GetModeString().c_str() : "?", FinishResultName(result), seconds, GlobalGameData::StarsScore(),
                win ? GlobalGameData::RewardCoinsForLevel() : 0);
    // Flushed per level, so the lines reach a pipe or log file while the run is still going.
    std::fflush(stdout);
    if (played >= levelsToPlay)
        mQuitDeadline = Time::time() + 20.0f; // see the finish or life-loss screens through, then stop
}

// Reached from a level start, from Update and from the load error, so mDone keeps the summary and
// the quit to one time. With no current engine, mDone alone still stops Update.
void Autoplay::finish()
{
    if (mDone)
        return;
    mDone = true;
    std::printf("autoplay: played=%d won=%d lost=%d\n", played, won, lost);
    std::fflush(stdout);
    if (Engine* engine = Engine::Current())
        engine->Quit();
}

void Autoplay::Update()
{
    if (mDone)
        return;
    // A negative deadline means the last level is not over yet. Once it is set, the start menu
    // coming up ends the run early.
    if (mQuitDeadline >= 0.0f && (Time::time() >= mQuitDeadline || StartPauseScreen::IsShowing())) {
        finish();
        return;
    }
    // Nothing new is decided while steps remain, so two gestures never mix under the one finger.
    if (runGesture())
        return;
    if (Time::time() < mThinkAt)
        return;
    // Set before think, so the pause runs on while the gesture that think queues is being played.
    mThinkAt = Time::time() + uniform(0.25f, 0.6f);
    think();
}

// Handles one step per frame and returns true while the queue had something in it. A step with
// waitFrames 2 is counted down in two calls and fed in the third.
bool Autoplay::runGesture()
{
    if (mGesture.empty())
        return false;
    Step& step = mGesture.front();
    if (step.waitFrames > 0) {
        --step.waitFrames;
        return true;
    }
    switch (step.kind) {
    case Step::Kind::Down: Input::FeedPointerDown(kFinger, step.pos.x, step.pos.y); break;
    case Step::Kind::Move: Input::FeedPointerMove(kFinger, step.pos.x, step.pos.y); break;
    case Step::Kind::Up: Input::FeedPointerUp(kFinger, step.pos.x, step.pos.y); break;
    case Step::Kind::Back: Input::FeedBack(); break;
    case Step::Kind::Wheel:
        // An amount of 0 feeds nothing: such a step serves as a plain wait.
        if (step.amount != 0.0f)
            Input::FeedWheel(step.pos.x, step.pos.y, step.amount);
        break;
    }
    // Comes last because step refers to the front element, which this destroys.
    mGesture.pop_front();
    return true;
}

// The press lasts a few frames: with Down fed in frame 1, frames 2 and 3 count down and Up follows
// in frame 4.
void Autoplay::tapScreen(Vector2 screen)
{
    mGesture.push_back({0, Step::Kind::Down, screen});
    mGesture.push_back({2, Step::Kind::Up, screen});
}

// Each move waits one frame, so it takes two; with 12 moves the whole drag takes 1 + 24 + 3 = 28
// frames. With frames at 0 only Down and Up are queued.
void Autoplay::drag(Vector2 from, Vector2 to, int frames)
{
    mGesture.push_back({0, Step::Kind::Down, from});
    for (int i = 1; i <= frames; ++i) {
        // The cast keeps the division from being a whole-number one. Four moves from x 100 to 300
        // pass 150, 200, 250 and 300, so the last one is at the end point.
        const float t = static_cast<float>(i) / frames;
        mGesture.push_back({1, Step::Kind::Move, from + (to - from) * t});
    }
    mGesture.push_back({2, Step::Kind::Up, to});
}

// True means that a tap was queued, not that the button has reacted. Callers use false, for a
// missing, hidden or disabled button, to go on to their next choice.
bool Autoplay::press(Button* button)
{
    if (!usable(button))
        return false;
    Vector2 p;
    if (!screenPointOf(dynamic_cast<const RectTransform*>(button->transform()), p))
        return false;
    tapScreen(p);
    return true;
}

void Autoplay::think()
{
    // a full-screen ad and the store's payment sheet are answered by the SDKs' own players
    if (SdkSelection::CoversGame() || AdsManager::NowShow())
        return;
    if (answerConsentKit())
        return;
    if (answerScreens())
        return;
    if (answerTutorial())
        return;
    if (mLevelRunning)
        playLevel();
}

// Returns true as long as a consent window is open, even with no button to press yet, so nothing
// under it is touched. A negative mConsentSeenAt means that no reading time is running.
bool Autoplay::answerConsentKit()
{
    if (SdkSelection::ConsentWindow().empty()) {
        mConsentSeenAt = -1.0f;
        return false;
    }
    if (mConsentSeenAt < 0.0f)
        mConsentSeenAt = Time::time();
    if (Time::time() - mConsentSeenAt < 1.2f)
        return true; // read it first, as a player would
    eng::Button* answer = SdkSelection::ConsentAnswer();
    if (!answer)
        return true;
    press(answer);
    // The reading time starts afresh, so a window that is still open after the tap is answered
    // again 1.2 seconds later.
    mConsentSeenAt = -1.0f;
    return true;
}

// True means that the screens have claimed this round. mOfferAccepted holds for one showing of a
// popup: the offer is tried at most once, and later rounds go for the way out.
bool Autoplay::answerScreens()
{
    UIManager* ui = UIManager::instance;
    if (!ui)
        return false;

    // a popup that just opened gets a moment, as a player would read it
    BaseScreen* top = BaseScreen::s_ActivePopups.empty() ? nullptr : BaseScreen::s_ActivePopups.back();
    // A new popup is only noted in this round. When the last one has closed, the result is false
    // and the menu is not looked at until the next round.
    if (top != mPopupSeen) {
        mPopupSeen = top;
        mPopupSeenAt = Time::time();
        mOfferAccepted = false;
        return top != nullptr;
    }
    if (top && Time::time() - mPopupSeenAt < 1.2f)
        return true;

    if (shownScreen(ui->loadErrorScreenUI)) {
        // Play would only try the same broken content again: the run ends here, as a failure.
        std::printf("autoplay: a level cannot be loaded; stopping\n");
        exitCode = 1;
        finish();
        return true;
    }
    if (auto* finishScreen = shownScreen(ui->finishScreenUI)) {
        if (!finishScreen->ChoicesLive())
            return true;
        // Without an accepted draw the same round presses close, so the offer is taken in about 40
        // percent of showings.
        if (!mOfferAccepted && chance(0.4)) {
            mOfferAccepted = true;
            press(finishScreen->doubleRewardBtn ? finishScreen->doubleRewardBtn->button() : nullptr);
        } else if (finishScreen->closeBtn) {
            press(finishScreen->closeBtn->GetComponent<Button>());
        }
        return true;
    }
    if (auto* finishV2 = shownScreen(ui->finishScreenV2UI)) {
        Button* multiply = finishV2->doubleRewardBtn ? finishV2->doubleRewardBtn->GetComponent<Button>() : nullptr;
        // the cursor sweeps; waiting a random moment stops it on a random zone
        if (!mOfferAccepted && usable(multiply) && chance(0.02)) {
            mOfferAccepted = true;
            press(multiply);
        } else if (Time::time() - mPopupSeenAt > 4.0f || mOfferAccepted || !usable(multiply)) {
            // Rounds begin after 1.2 seconds and come about every 0.43 seconds, so some seven
            // draws at 2 percent fit in before the 4 seconds are up: the multiplier is tried
            // roughly one time in eight.
            press(finishV2->closeBtn.Get());
        }
        return true;
    }
    if (auto* rate = shownScreen(ui->rateGameScreenUI)) {
        RateGameScreen_StarsController* stars = rate->starsController.Get();
        if (!mOfferAccepted && stars && !stars->starBtns.empty()) {
            mOfferAccepted = true;
            // The cast cuts the fraction off, so 3.7 picks index 3 and the highest index is 4; the
            // list has to hold five stars.
            press(stars->starBtns[static_cast<size_t>(uniform(0.0f, 4.99f))].Get());
        } else if (Time::time() - mPopupSeenAt > 2.5f) {
            press(chance(0.5) ? rate->RateBtn.Get() : rate->CancelBtn.Get());
        }
        return true;
    }
    if (auto* refill = shownScreen(ui->lifeRefillScreenUI)) {
        // Only a player with no lives left takes an offer; otherwise the screen is just closed.
        if (GlobalGameData::LifeCount() <= 0 && !mOfferAccepted) {
            mOfferAccepted = true;
            for (auto& element : refill->elements) {
                LifeHintsShopElement* e = element.Get();
                if (!e || !e->ItemData() || e->ItemData()->ProductType() != PurchaseLocalProductTypes::Life ||
                    !e->gameObject()->activeInHierarchy())
                    continue;
                // Coins come before the ad. With 100 coins and a price of 300 the purchase is
                // skipped and the ad button tried; if neither can be pressed, the next element is
                // looked at.
                if (GlobalGameData::CoinsCount() >= e->ItemData()->Price() && press(e->buyBtn.Get()))
                    return true;
                if (press(e->adBtn.Get()))
                    return true;
            }
        }
        press(refill->closeBtn.Get());
        return true;
    }
    if (auto* lifeLose = shownScreen(ui->lifeLoseScreenUI)) {
        press(chance(0.8) ? lifeLose->replayBtn.Get() : lifeLose->closeBtn.Get());
        return true;
    }
    if (auto* addTime = shownScreen(ui->addTimeScreenUI)) {
        // Drawn again each round until 2.5 seconds have passed, so the offer is taken more often
        // than half the time: three draws in a row fail only once in eight.
        if (!mOfferAccepted && chance(0.5)) {
            mOfferAccepted = true;
            press(addTime->AdsBtn.Get());
        } else if (Time::time() - mPopupSeenAt > 2.5f) {
            press(addTime->closeBtn.Get());
        }
        return true;
    }
    if (auto* bomb = shownScreen(ui->bombScreenUI)) {
        if (!mOfferAccepted && chance(0.5)) {
            mOfferAccepted = true;
            press(bomb->adBtn.Get());
        } else if (Time::time() - mPopupSeenAt > 2.5f) {
            press(bomb->closeBtn.Get());
        }
        return true;
    }
    if (auto* booster = shownScreen(ui->adsBoosterScreen)) {
        if (!mOfferAccepted && chance(0.5)) {
            mOfferAccepted = true;
            press(booster->watchBtn.Get());
        } else {
            // Unlike the two screens above, a failed draw closes at once, so about half of these
            // offers are declined.
            press(booster->closeBtn.Get());
        }
        return true;
    }
    if (auto* options = shownScreen(ui->optionsScreenUI)) {
        if (!mOfferAccepted && options->vibroToggle && chance(0.5)) {
            mOfferAccepted = true;
            ToggleBtn* t = options->vibroToggle.Get();
            press(t->IsOn() ? t->OnBtn.Get() : t->OffBtn.Get());
        } else {
            press(options->okBtn.Get());
        }
        return true;
    }
    if (auto* help = shownScreen(ui->helpScreenUI)) {
        press(help->okBtn.Get());
        return true;
    }
    if (auto* daily = shownScreen(ui->dailyHintScreen)) {
        press(daily->GetBtn.Get());
        return true;
    }
    if (auto* internet = shownScreen(ui->checkInternetWarningScreenUI)) {
        press(internet->okBtn.Get());
        return true;
    }
    if (auto* shop = shownScreen(ui->shopScreen)) {
        // While the shop is busy the bot holds back, neither picking another pack nor closing.
        if (shop->Busy())
            return true;
        if (!mOfferAccepted) {
            // Set before the search, so a shop with nothing to press is closed instead of searched
            // again.
            mOfferAccepted = true;
            // one of the packs, the offer among them while it is on show
            std::vector<ShopScreenItemAbstract*> live;
            for (auto& item : shop->items)
                if (item && item->ItemData() && item->ItemData()->Type() != PurchaseStoreProductTypes::Ad &&
                    usable(item->btn.Get()))
                    live.push_back(item.Get());
            if (!live.empty()) {
                // Both bounds are inclusive, hence size - 1, which would wrap round for an empty
                // list.
                ShopScreenItemAbstract* pick = live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(mRng)];
                press(pick->btn.Get());
                return true;
            }
        }
        press(shop->closeBtn.Get());
        return true;
    }
    if (top)
        return true; // any other popup (the restore screen) is left to its own flow

    if (StartPauseScreen* menu = StartPauseScreen::IsShowing() ? StartPauseScreen::instance : nullptr) {
        if (!usable(menu->startContinueBtn.Get()))
            return true;
        // a player who likes the game buys: coins from the shop after the first level (a second
        // visit if the first ended without a purchase), and the ad removal once it is offered
        if (mPacksBought == 0 && mShopVisits < 2 && played >= 1 && ui->coinsPanel) {
            ++mShopVisits;
            press(ui->coinsPanel->btn.Get());
            return true;
        }
        if (!mNoAdsTried && usable(menu->noAdsBtn.Get())) {
            // Set whatever comes of the purchase, so the ad removal is tried once in a run.
            mNoAdsTried = true;
            press(menu->noAdsBtn.Get());
            return true;
        }
        if (!mOptionsVisited && chance(0.15)) {
            mOptionsVisited = true;
            press(chance(0.5) ? menu->optionsBtn.Get() : menu->helpBtn.Get());
            return true;
        }
        // Cleared on the way into the game, so there is at most one side visit to options or help
        // before each start, and the next menu may have another.
        mOptionsVisited = false;
        press(menu->startContinueBtn.Get());
        return true;
    }
    return false;
}

// The reading time counts from when the tutorial is first seen running, not from each of its
// steps; later steps are answered at the normal pace.
bool Autoplay::answerTutorial()
{
    UIManager* ui = UIManager::instance;
    TutorialGameUI* tutorial = ui ? ui->gameObject()->GetComponentInChildren<TutorialGameUI>(true) : nullptr;
    if (!tutorial || !tutorial->Running()) {
        mTutorialSeenAt = -1.0f;
        return false;
    }
    if (mTutorialSeenAt < 0.0f)
        mTutorialSeenAt = Time::time();
    if (Time::time() - mTutorialSeenAt < 1.5f)
        return true; // reading the explanation
    // The hint button is pressed only while it is a child of the tutorial object, and only if the
    // continue button cannot be used.
    if (TutorContinueBtn* next = tutorial->continueBtn.Get(); next && usable(next->mBtn.Get()))
        press(next->mBtn.Get());
    else if (BoosterHintBtn* hint = tutorial->boosterBtnHint.Get(); hint && hint->transform()->parent() == tutorial->transform())
        press(hint->btn.Get());
    // True even when nothing was pressed, so playLevel does not tap items while the tutorial runs.
    return true;
}

// Queues at most one action per round: a pause, a deliberate miss, a look around, a hint, or a
// step towards the current target.
void Autoplay::playLevel()
{
    if (GlobalGameData::CurrentGameState != GameStates::InGame || !HOGameSceneManager::CanInput())
        return;
    HOGameSceneManager* scene = HOGameSceneManager::Instance();
    Camera* cam = HOGameSceneManager::HogCamera();
    if (!scene || !cam)
        return;

    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const Vector2 centre{w * 0.5f, h * 0.5f};
    // On a 1000 by 2000 screen this is x from 60 to 940 and y from 340 to 1720. The random points
    // keep to a smaller area that lies inside it.
    auto inPlayArea = [&](Vector2 p) { return p.x > w * 0.06f && p.x < w * 0.94f && p.y > h * 0.17f && p.y < h * 0.86f; };
    auto randomPoint = [&] { return Vector2{uniform(w * 0.1f, w * 0.9f), uniform(h * 0.2f, h * 0.8f)}; };

    // a pause now and then, by the button or by the back key
    if (!mPausedOnce && chance(0.01)) {
        mPausedOnce = true;
        if (chance(0.5)) {
            mGesture.push_back({0, Step::Kind::Back, {}});
        } else if (HOGamePlayController::instance) {
            press(HOGamePlayController::instance->pauseBtn.Get());
        }
        return;
    }
    // Of these rounds 30 percent tap, 21 percent drag (0.7 times 0.3) and the rest do nothing; the
    // search for items below is not reached.
    if (mIdleLevel) {
        // looks around and taps wrongly until the time runs out
        if (chance(0.3))
            tapScreen(randomPoint());
        else if (chance(0.3))
            drag(randomPoint(), randomPoint(), 8);
        return;
    }
    if (chance(0.07)) {
        tapScreen(randomPoint()); // a miss, most likely
        return;
    }
    if (chance(0.05)) {
        drag(randomPoint(), randomPoint(), 10); // a look around
        return;
    }
    if (chance(0.05) && GlobalGameData::BoosterHintCount() > 0) {
        if (BoosterHintBtn* hint = UIManager::GetBoosterHintBtn())
            if (press(hint->btn.Get()))
                return;
    }

    // the first item still to find; one that many taps did not find is left for later
    HOGameHiddenItem* target = nullptr;
    // The first given-up item, used only when no other is left, so the level does not stall on it.
    HOGameHiddenItem* stubborn = nullptr;
    int left = 0;
    for (const auto& ref : scene->ActiveItemsInSearch()) {
        HOGameHiddenItem* item = ref.Get();
        if (!item || !item->gameObject()->activeInHierarchy())
            continue;
        ++left;
        // A name not seen before enters the map with 0. Items that share a name share the count.
        const bool given_up = mFailedTaps[item->ItemName()] >= 8;
        if (!target && !given_up)
            target = item;
        if (!stubborn && given_up)
            stubborn = item;
    }
    if (!target)
        target = stubborn;
    if (!target)
        return;
    // A new target or a changed number of items is progress, so the next time the bot gets stuck
    // it may ask for a hint again.
    if (left == mLastItemsLeft && target == mLastTarget) {
        ++mTargetMisses;
    } else {
        mTargetMisses = 0;
        mHintAsked = false;
    }
    // Counts rounds that come back to the same target, so pans and zooms add to it as well as
    // taps. At 6 a hint is asked for, at 8 the item is put off.
    if (target == mLastTarget && left == mLastItemsLeft)
        ++mFailedTaps[target->ItemName()];
    mLastItemsLeft = left;
    mLastTarget = target;

    const Vector3 screen3 = cam->WorldToScreenPoint(target->CenteredWorldPos());
    Vector2 p{screen3.x, screen3.y};
    // stuck on one object: a hint brings the camera to it
    if (mFailedTaps[target->ItemName()] >= 6 && GlobalGameData::BoosterHintCount() > 0 && !mHintAsked) {
        // Set before the press, so a hint button that cannot be pressed is not tried again each
        // round.
        mHintAsked = true;
        if (BoosterHintBtn* hint = UIManager::GetBoosterHintBtn())
            if (press(hint->btn.Get()))
                return;
    }
    if (!inPlayArea(p)) {
        // a pan that did not move it: the picture is at its edge, so zoom in (wheel = pinch) first
        if (target == mPanTarget && Vector2::Distance(p, mPanFrom) < 8.0f) {
            // The size before the zoom is kept, and the next round that finds its target out of
            // view compares it with the size then.
            const float before = cam->orthographicSize;
            const Vector2 anchor{std::clamp(p.x, w * 0.1f, w * 0.9f), std::clamp(p.y, h * 0.2f, h * 0.8f)};
            mGesture.push_back({0, Step::Kind::Wheel, anchor, mZoomSign * 1.5f});
            // Waits 20 frames before the next decision, giving the zoom time to show.
            mGesture.push_back({20, Step::Kind::Wheel, anchor, 0.0f});
            mZoomCheck = before;
            // Forgetting the pan target forces a fresh pan before another zoom can be tried.
            mPanTarget = nullptr;
            return;
        }
        if (mZoomCheck > 0.0f) {
            // A larger orthographic size shows more of the world: going from 5 to 5.6 means the
            // wheel zoomed out, so the next turn goes the other way.
            if (cam->orthographicSize > mZoomCheck)
                mZoomSign = -mZoomSign; // that way was out
            mZoomCheck = 0.0f;
        }
        mPanTarget = target;
        mPanFrom = p;
        // bring it into view: the picture follows the finger
        Vector2 delta = centre - p;
        // Long pans are cut to 380 pixels: a delta of (600, 800) is 1000 long and becomes (228,
        // 304). What is left is covered by pans in later rounds.
        const float len = delta.magnitude();
        if (len > 380.0f)
            delta = delta * (380.0f / len);
        // The stroke is laid evenly around the screen's centre: with the centre at (500, 1000) and
        // that delta it runs from (386, 848) to (614, 1152).
        const Vector2 from = centre - delta * 0.5f;
        drag(from, from + delta, 12);
        return;
    }
    // aim like a player who looks: where the object shows, not where something lies over it
    if (PointerDispatcher::WorldHit(p) != target->gameObject()) {
        bool found = false;
        for (int i = 0; i < 40 && !found; ++i) {
            // The search widens from 20 pixels either way on the first try to 137 on the fortieth,
            // so points near the item's centre are preferred.
            const float spread = 20.0f + 3.0f * i;
            const Vector2 q = p + Vector2{uniform(-spread, spread), uniform(-spread, spread)};
            if (inPlayArea(q) && PointerDispatcher::WorldHit(q) == target->gameObject()) {
                p = q;
                found = true;
            }
        }
        // A covered item is given up sooner. Its count goes 2, then 3 and 5, then 6, where a hint
        // is due; with no hint to use it reaches 8 in that third round.
        if (!found)
            mFailedTaps[target->ItemName()] += 2;
    }
    // If no clear point was found, p is still the item's centre and the tap goes there all the
    // same.
    tapScreen(p);
}
