#pragma once

#include "core/FinishResults.h"

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <random>

namespace eng {
class Button;
}
class HOGameHiddenItem;

// Plays levels by itself through the real session loop: it only sends touches to the pointer
// dispatch (and the back key), the way a player's fingers would. It taps items through the
// gameplay camera, misses now and then, pans to items out of view, uses hints, pauses, and answers
// every screen, sometimes accepting and sometimes declining offers; it buys a coin pack in the shop
// and the ad removal from the menu through the local store's sheet (answered by StoreAutoBuyer). One line per finished level,
// a summary line at the end, then the engine is asked to quit.
class Autoplay : public eng::Component
{
public:
    int levelsToPlay = 1;
    std::uint32_t seed = 1;
    // share of levels (after the first) that are let run out of time
    double idleChance = 0.25;

    // 0, or 1 when the run had to stop because a level could not be loaded.
    static int exitCode;

    int played = 0;
    int won = 0;
    int lost = 0;

    static Autoplay* Attach(int levels, std::uint32_t seed);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Step {
        int waitFrames = 0;
        enum class Kind { Down, Move, Up, Back, Wheel } kind = Kind::Down;
        eng::Vector2 pos;
        float amount = 0.0f;
    };

    void onLevelStarted();
    void onLevelFinished(FinishResults result);
    void finish();

    bool runGesture();
    void think();
    bool answerConsentKit();
    bool answerScreens();
    // A tutorial step: the hint button or the continue button, after a moment to read.
    bool answerTutorial();
    void playLevel();

    void tapScreen(eng::Vector2 screen);
    void drag(eng::Vector2 from, eng::Vector2 to, int frames);
    bool press(eng::Button* button);
    bool chance(double p);
    float uniform(float a, float b);

    std::mt19937 mRng;
    std::deque<Step> mGesture;
    float mThinkAt = 0.0f;
    float mLevelStartTime = 0.0f;
    bool mLevelRunning = false;
    bool mIdleLevel = false;      // this level is let run out of time
    bool mDone = false;
    int mTargetMisses = 0;
    int mLastItemsLeft = -1;
    const HOGameHiddenItem* mLastTarget = nullptr;
    std::map<std::string, int> mFailedTaps;
    const HOGameHiddenItem* mPanTarget = nullptr;
    eng::Vector2 mPanFrom;
    float mZoomSign = 1.0f;
    float mZoomCheck = 0.0f;
    float mTutorialSeenAt = -1.0f;
    bool mHintAsked = false;
    float mConsentSeenAt = -1.0f;
    float mPopupSeenAt = -1.0f;
    const void* mPopupSeen = nullptr;
    bool mOfferAccepted = false;
    bool mPausedOnce = false;
    bool mOptionsVisited = false;
    int mShopVisits = 0;
    int mPacksBought = 0;
    bool mNoAdsTried = false;
    float mQuitDeadline = -1.0f;
};
