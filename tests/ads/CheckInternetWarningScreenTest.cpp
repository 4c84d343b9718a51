/*
 * Checks when a missing internet connection holds back the next level, how the OK button rechecks,
 * and what happens while the first probe is still unanswered. The fixture builds the warning
 * screen, its button, the preloader used as busy indicator and a UIManager by hand, and a local
 * HTTP server's status code decides what the InternetChecker finds. A test sets the levels won and
 * any saved lock, starts the checker, then calls Show with a callback that counts level starts.
 * The outcome is read from that count, the active flags of the two screens and the saved lock key.
 */
#include "ui/CheckInternetWarningScreen.h"

#include <climits>

#include "ads/AdsTestWorld.h"
#include "core/InternetChecker.h"
#include "engine/net/LocalHttpServer.h"
#include "ui/PreloaderScreen.h"
#include "ui/UIManager.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"

using adstest::AdsWorld;
using testsupport::LocalHttpServer;

namespace {

class CheckInternetWarningScreenTest : public AdsWorld {
protected:
    void SetUp() override
    {
        // Must come first: it resets the static state and creates the GameConfig that the lock
        // settings below are written into.
        AdsWorld::SetUp();
        mServer = std::make_unique<LocalHttpServer>(200);
        // In the order the first table uses: active flag, start delay in seconds, levels won. With
        // 3 here, two wins offline still start the level and a third locks it.
        GlobalGameData::cfg->LockGameIfNoInternetFeature = {1, 10, 3};

        eng::GameObject* screenObject = eng::GameObject::Create("CheckInternetWarningScreen");
        screenObject->SetActive(false);  // screens start hidden
        mScreen = screenObject->AddComponent<CheckInternetWarningScreen>();
        mOk = eng::GameObject::Create("OkBtn", screenObject)->AddComponent<eng::Button>();
        mScreen->okBtn = mOk;

        // The busy indicator is the preloader screen, reached through the screen facade.
        auto* ui = eng::GameObject::Create("UIManager")->AddComponent<UIManager>();
        eng::GameObject* preloaderObject = eng::GameObject::Create("PreloaderScreen");
        preloaderObject->SetActive(false);
        mPreloader = preloaderObject->AddComponent<PreloaderScreen>();
        ui->preloaderScreenUI = mPreloader;
    }
    void TearDown() override
    {
        // The engine goes before the server, so no running checker is left probing a server that
        // has already closed.
        AdsWorld::TearDown();
        mServer.reset();
    }
    // A checker whose first probe has answered (online or not).
    void startChecker(bool online)
    {
        // Status and URL have to be in place before the component is added, because the checker
        // probes as soon as it is enabled.
        mServer->SetStatus(online ? 200 : 503);
        eng::PlatformSettings::MutableInternet().probeUrl = mServer->Url();
        mChecker = eng::GameObject::Create("InternetChecker")->AddComponent<InternetChecker>();
        // A request seen by the server does not yet mean its answer was processed, so this also
        // waits for the checker to clear its first-check flag.
        ASSERT_TRUE(RunUntil([&] { return mServer->Requests().size() >= 1 && !mChecker->mFirstCheck; }));
        ASSERT_EQ(InternetChecker::InternetAvailable(), online);
    }
    // Returns -1 for an absent key, which keeps "never locked or cleared" apart from a stored 0.
    int savedLock() const
    {
        return eng::PlayerPrefs::HasKey(CheckInternetWarningScreen::SAVEDATA_WAS_LOCKED)
                   ? eng::PlayerPrefs::GetInt(CheckInternetWarningScreen::SAVEDATA_WAS_LOCKED, 0)
                   : -1;
    }
    bool screenUp() const { return mScreen->gameObject()->activeSelf(); }

    std::unique_ptr<LocalHttpServer> mServer;
    CheckInternetWarningScreen* mScreen = nullptr;
    eng::Button* mOk = nullptr;
    InternetChecker* mChecker = nullptr;
    PreloaderScreen* mPreloader = nullptr;
    bool busyUp() const { return mPreloader->gameObject()->activeSelf(); }
};

}  // namespace

TEST_F(CheckInternetWarningScreenTest, WhenTheLockStopsTheNextLevel)
{
    struct Case {
        const char* name;
        int active;
        int levelsWon;
        int savedKey;  // -1: absent
        bool online;
        // With 10 three offline wins lock the level; INT_MAX puts the start of the feature out of
        // reach, so the same three wins do not.
        int startAfterSeconds;
        bool blocked;
        int keyAfter;
    };
    const Case cases[] = {
        {"two_levels_offline_play_on", 1, 2, -1, false, 10, false, -1},
        {"third_level_offline_locks", 1, 3, -1, false, 10, true, 1},
        {"relaunch_offline_locks_at_once", 1, 0, 1, false, 10, true, 1},
        {"online_clears_the_saved_lock", 1, 0, 1, true, 10, false, -1},
        {"online_after_three_levels", 1, 3, -1, true, 10, false, -1},
        {"too_soon_after_install", 1, 3, -1, false, INT_MAX, false, -1},
        {"feature_off_keeps_the_key", 0, 5, 1, false, 10, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once; rebuilding here gives each case its own world
        // and server, and the framework's final TearDown closes the last one.
        TearDown();
        SetUp();
        // Comes after SetUp, which would otherwise replace the config with a new one.
        GlobalGameData::cfg->LockGameIfNoInternetFeature = {c.active, c.startAfterSeconds, 3};
        GlobalGameData::LevelsPerSessionFinished = c.levelsWon;
        if (c.savedKey >= 0)
            eng::PlayerPrefs::SetInt(CheckInternetWarningScreen::SAVEDATA_WAS_LOCKED, c.savedKey);
        startChecker(c.online);

        int started = 0;
        mScreen->Show([&] { ++started; });
        Run(0.6);
        EXPECT_EQ(started, c.blocked ? 0 : 1);
        EXPECT_EQ(screenUp(), c.blocked);
        EXPECT_EQ(savedLock(), c.keyAfter);
        if (c.blocked) {
            EXPECT_TRUE(mOk->interactable);
        }
    }
}

TEST_F(CheckInternetWarningScreenTest, OkRechecksAndLetsTheLevelStartOnceOnline)
{
    GlobalGameData::LevelsPerSessionFinished = 3;
    startChecker(false);
    int started = 0;
    mScreen->Show([&] { ++started; });
    Run(0.6);
    ASSERT_TRUE(screenUp());

    // Still offline: the window comes back and the level waits.
    mOk->onClick().Invoke();
    // No frame runs between the click and these checks: the click itself disables the button and
    // raises the busy indicator.
    EXPECT_FALSE(mOk->interactable);
    EXPECT_TRUE(busyUp());
    // The answer comes from a worker thread, so the end of the recheck is awaited rather than
    // assumed after a fixed number of frames.
    ASSERT_TRUE(RunUntil([&] { return !busyUp(); }));
    Run(0.5);
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(screenUp());
    EXPECT_TRUE(mOk->interactable);
    EXPECT_EQ(savedLock(), 1);

    // Online now: the lock goes away and the level starts once the screen has closed.
    mServer->SetStatus(200);
    mOk->onClick().Invoke();
    EXPECT_TRUE(busyUp());
    ASSERT_TRUE(RunUntil([&] { return started == 1; }));
    Run(0.5);
    EXPECT_FALSE(busyUp());
    EXPECT_FALSE(screenUp());
    EXPECT_EQ(savedLock(), -1);
    EXPECT_TRUE(mScreen->Waiting() == false);
    // Longer than the 5 s between probes, so the checker's loop has time to come round again.
    Run(6);
    EXPECT_EQ(started, 1) << "later probes do not start the level again";
}

// Before the first probe has answered, "online" is only the watcher's starting assumption: the
// lock waits for the answer behind the busy indicator, and a probe that never answers counts as
// offline once the probe's timeout has passed.
TEST_F(CheckInternetWarningScreenTest, TheLockWaitsForTheFirstProbeAndCountsNoAnswerAsOffline)
{
    struct Case {
        const char* name;
        LocalHttpServer::Mode mode;
        int status;
        bool blocked;
    };
    const Case cases[] = {
        {"never_answers", LocalHttpServer::Mode::Silent, 200, true},
        {"answers_online", LocalHttpServer::Mode::Answer, 200, false},
        {"answers_offline", LocalHttpServer::Mode::Answer, 503, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        GlobalGameData::LevelsPerSessionFinished = 3;
        // The answering mode is chosen at construction, so each case needs its own server; the
        // fixture's server is not probed here.
        LocalHttpServer server(c.status, "", c.mode);
        eng::PlatformSettings::MutableInternet().probeUrl = server.Url();
        eng::PlatformSettings::MutableInternet().timeoutSeconds = 2;
        mChecker = eng::GameObject::Create("InternetChecker")->AddComponent<InternetChecker>();
        ASSERT_FALSE(InternetChecker::FirstCheckDone());

        int started = 0;
        mScreen->Show([&] { ++started; });
        EXPECT_EQ(started, 0) << "no answer yet: the level must not start on trust";
        EXPECT_FALSE(screenUp());
        EXPECT_TRUE(busyUp());
        EXPECT_TRUE(mScreen->Waiting());
        // While the answer is open, nothing may be saved: a stored lock would block the next
        // launch although the player may be online.
        EXPECT_EQ(savedLock(), -1);

        // Stops at whichever outcome comes first, a started level or the warning screen.
        ASSERT_TRUE(RunUntil([&] { return started == 1 || screenUp(); }, 4.0));
        // Read before the next Run so that its frames do not count. The limit of 2.5 s below is
        // the 2 s probe timeout plus half a second of slack.
        const double waited = eng::Time::realtimeSinceStartupAsDouble();
        Run(0.6);
        EXPECT_LE(waited, 2.5) << "never longer than the probe's timeout";
        EXPECT_FALSE(busyUp());
        EXPECT_EQ(started, c.blocked ? 0 : 1);
        EXPECT_EQ(screenUp(), c.blocked);
        EXPECT_EQ(savedLock(), c.blocked ? 1 : -1);
        // A locked screen is still waiting, since the level start it was given has not been run.
        EXPECT_EQ(mScreen->Waiting(), c.blocked);
        Run(3);
        EXPECT_EQ(started, c.blocked ? 0 : 1) << "a late answer does not decide a second time";
    }
}
