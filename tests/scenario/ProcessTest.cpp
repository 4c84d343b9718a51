#include "GameWorld.h"

#include "dev/Autoplay.h"

#include "core/GlobalGameData.h"
#include "game/HOGameHiddenItem.h"
#include "game/HOGameSceneManager.h"
#include "purchases/IPurchaseItemLocal.h"
#include "ads/AdsManager.h"
#include "core/ParamGroupTypes.h"
#include "ui/FinishScreen.h"
#include "ui/FinishScreenMultiplyPanel.h"
#include "ui/FinishScreenMultiplyPanelZone.h"
#include "ui/FinishScreenDoubleRewardBtnV2.h"
#include "ui/FinishScreenV2.h"
#include "engine/render/Camera.h"
#include "engine/sdk/local/ads/AdNetworkAutoViewer.h"
#include "ui/FinishScreenCloseBtn.h"
#include "ui/LifeHintsShopElement.h"
#include "ui/LifePanel.h"
#include "ui/LifeRefillScreen.h"

#include "engine/objects/World.h"

#include "engine/Engine.h"
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace scenario;

namespace {

// The objects still to find in the level being played (a found one leaves the picture).
std::set<std::string> ItemsToFind()
{
    std::set<std::string> left;
    if (HOGameSceneManager* scene = HOGameSceneManager::Instance())
        for (const auto& ref : scene->ActiveItemsInSearch())
            if (ref && ref->gameObject()->activeInHierarchy())
                left.insert(ref->ItemName());
    return left;
}

int SearchListSize()
{
    int n = 0;
    if (HOGameSceneManager* scene = HOGameSceneManager::Instance())
        for (const auto& ref : scene->ActiveItemsInSearch())
            n += ref ? 1 : 0;
    return n;
}

class ProcessTest : public GameWorld {
protected:
    // How a child ends once its record is on disk: killed after `frames` more frames (0: in that same
    // frame), or quitting in that frame the way a closed window does.
    struct End {
        int frames = 0;
        bool quit = false;
    };

    // Plays `play` in a forked copy of this world on its data folder, writes what it returns (what the
    // child saw, to check the relaunch against) to disk and ends the child as `end` says. An `_exit(n)`
    // inside `play` names a step the child could not get to. Once the child has ended the way it should,
    // `record` holds what it wrote.
    ::testing::AssertionResult PlayInAChild(const std::function<std::string()>& play, End end, std::istringstream& record)
    {
        const std::string path = eng::Paths::Join(dataDir, "record.txt");
        std::filesystem::remove(path);
        const pid_t child = fork();
        if (child < 0)
            return ::testing::AssertionFailure() << "cannot fork";
        if (child == 0) {
            const std::string seen = play();
            {
                std::ofstream out(path);
                out << seen;
            }
            if (end.quit) {
                eng::World::BroadcastApplicationQuit();
                _exit(0);
            }
            if (end.frames > 0)
                Frames(end.frames);
            raise(SIGKILL);
            _exit(99);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child)
            return ::testing::AssertionFailure() << "the child was lost";
        if (end.quit && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            return ::testing::AssertionFailure() << "the child did not quit cleanly: status " << status;
        if (!end.quit && !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            return ::testing::AssertionFailure() << "the child ended by itself with " << WEXITSTATUS(status);
        std::ifstream in(path);
        record.str(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        return ::testing::AssertionSuccess();
    }

    // A player at `level` with `coins` coins (saved by the caller, with whatever else it sets).
    void SavedAtLevelWithCoins(int level, int coins)
    {
        SavedAtLevel(level);
        eng::PlayerPrefs::SetInt("savedata_coins_counter", coins);
    }

    // In a child: the game started and up to its menu, or the child's end with 3.
    void LaunchToTheMenu()
    {
        Launch();
        if (!RunUntil([] { return MenuLive(); }))
            _exit(3);
    }

    // The next start of the game, on what the child left on disk.
    void Relaunch()
    {
        eng::PlayerPrefs::Reload();
        Launch();
    }
};

// The child plays level 1 until two of its five objects are found, goes to the background (which
// saves) and is killed there, in the middle of the level. The relaunch must resume that level with
// the same three objects left to find.
TEST_F(ProcessTest, AKilledGameRelaunchedResumesTheSameLevelWithTheSameObjectsFound)
{
    std::istringstream in;
    ASSERT_TRUE(PlayInAChild(
        [&] {
            Launch();
            Autoplay* bot = Autoplay::Attach(1000, 9);
            bot->idleChance = 0.0;
            if (!RunUntil([&] { return levelsStarted == 1 && ItemsToFind().size() == 5; }, 60.0f))
                _exit(3);
            // two found and their flights into the panel over (a find counts from then on)
            if (!RunUntil([] { return ItemsToFind().size() == 3 && SearchListSize() == 3; }, 120.0f))
                _exit(5);
            std::ostringstream out;
            out << GlobalGameData::Level() << "\n";
            for (const auto& name : ItemsToFind())
                out << name << "\n";
            session->engine().SetApplicationFocus(false);
            return out.str();
        },
        {.frames = 30}, in));

    int savedLevel = 0;
    in >> savedLevel;
    std::set<std::string> savedLeft;
    for (std::string name; in >> name;)
        savedLeft.insert(name);
    ASSERT_EQ(savedLeft.size(), 3u);

    Relaunch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); })) << "a resumed level is preceded by the start screen";
    Tap(StartPauseScreen::instance->startContinueBtn.Get());
    ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1; }));
    EXPECT_EQ(GlobalGameData::Level(), savedLevel);
    EXPECT_EQ(ItemsToFind(), savedLeft) << "the two objects found before the kill stay found";
    Frames(2);
    EXPECT_EQ(events.Count("game_start_level"), 0) << "a resumed level is not a new start";
    EXPECT_EQ(events.Count("level_start"), 1);
}

// Whatever the player has found is on disk by the end of the frame of the find, and a won level
// with its coins from the moment the last object is found: the child plays the bomb tutorial's
// level and ends at one of these moments without a word of warning (a kill; a browser tab closed,
// which is a focus loss and then nothing). The relaunch must show the objects found as found, or
// open the next level with the won level's coins (not the won level again, nor a mix of the two
// levels, whose tutorial would be the wrong one).
TEST_F(ProcessTest, FindsAndWinsAreOnDiskBeforeTheGameCanEnd)
{
    enum class Moment { AtTheEndOfAFindsFrame, FocusLost300msAfterTheLastFind, KilledOnTheFinishScreen };
    const std::pair<const char*, Moment> cases[] = {
        {"killed at the end of the frame of the second find", Moment::AtTheEndOfAFindsFrame},
        {"the tab closed 300 ms after the last find", Moment::FocusLost300msAfterTheLastFind},
        {"killed once the finish screen is open", Moment::KilledOnTheFinishScreen},
    };
    for (const auto& c : cases) {
        // A plain copy, since the child's lambdas capture it and clang 14 cannot capture a structured binding.
        const Moment moment = c.second;
        SCOPED_TRACE(c.first);
        TearDown();
        SetUp();
        SavedAtLevelWithCoins(7, 500);
        eng::PlayerPrefs::Save();
        std::istringstream in;
        ASSERT_TRUE(PlayInAChild(
            [&] {
                LaunchToTheMenu();
                Tap(StartPauseScreen::instance->startContinueBtn.Get());
                Autoplay* bot = Autoplay::Attach(1000, 9);
                bot->idleChance = 0.0;
                if (!RunUntil([&] { return levelsStarted == 1 && ItemsToFind().size() == 5; }, 60.0f))
                    _exit(4);
                const int coinsAtStart = GlobalGameData::CoinsCount();
                const std::size_t left = moment == Moment::AtTheEndOfAFindsFrame ? 3 : 0;
                // Checked between frames: the first check that sees the find is the end of its frame.
                if (!RunUntil([&] { return ItemsToFind().size() == left; }, 240.0f))
                    _exit(5);
                const std::set<std::string> found = ItemsToFind();
                const int reward = GlobalGameData::RewardCoinsForLevel();
                if (moment == Moment::FocusLost300msAfterTheLastFind) {
                    Frames(18);
                    session->engine().SetApplicationFocus(false);
                } else if (moment == Moment::KilledOnTheFinishScreen) {
                    if (!RunUntil([] { return FinishScreen::IsActive(); }, 30.0f))
                        _exit(6);
                }
                std::ostringstream out;
                out << coinsAtStart << " " << reward << "\n";
                for (const auto& item : found)
                    out << item << "\n";
                return out.str();
            },
            {}, in));

        int coinsAtStart = -1, reward = -1;
        in >> coinsAtStart >> reward;
        std::set<std::string> left;
        for (std::string item; in >> item;)
            left.insert(item);
        ASSERT_GE(coinsAtStart, 0);

        eng::PlayerPrefs::Reload();
        const bool inProgress = eng::PlayerPrefs::GetInt("qiullmoss_seekcozy_game_state", -1) == 0;
        Relaunch();
        eng::AdNetworkAutoViewer::Attach(1, {0.0, 0.0}); // the level-start interstitial is watched through
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        if (moment == Moment::AtTheEndOfAFindsFrame) {
            EXPECT_EQ(GlobalGameData::Level(), 7);
            EXPECT_TRUE(inProgress) << "the level is resumed";
            Tap(StartPauseScreen::instance->startContinueBtn.Get());
            ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1; }));
            EXPECT_EQ(ItemsToFind(), left) << "the two objects found stay found";
            continue;
        }
        EXPECT_GT(reward, 0);
        EXPECT_EQ(GlobalGameData::Level(), 8) << "the won level is not played again";
        EXPECT_FALSE(inProgress) << "no level in progress";
        EXPECT_EQ(GlobalGameData::CoinsCount(), coinsAtStart + reward) << "the won level's coins";
        Tap(StartPauseScreen::instance->startContinueBtn.Get());
        ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1; }));
        ASSERT_NE(GlobalGameData::LevelDifficulty(), nullptr);
        EXPECT_EQ(GlobalGameData::LevelDifficulty()->GetModeString(), "standart") << "level 8 as it is, not level 7's bomb";
        EXPECT_TRUE(RunUntil([] { return ItemsToFind().size() == 5; }, 10.0f)) << "a fresh level 8";
    }
}

// A video watched for the multiplier on the finish screen has paid for the multiplied reward: a
// game ended before the collect tap keeps it.
TEST_F(ProcessTest, AMultiplierPaidForByAVideoSurvivesAKillBeforeCollect)
{
    GlobalGameData::SetCohortOverride(ParamGroupTypes::FinishScreenWithMultiply_group, 0);
    SavedAtLevelWithCoins(9, 500);
    eng::PlayerPrefs::Save();
    std::istringstream in;
    ASSERT_TRUE(PlayInAChild(
        [&] {
            LaunchToTheMenu();
            if (!GlobalGameData::FinishScreenWithMultiply())
                _exit(3);
            eng::AdNetworkAutoViewer::Attach(1, {0.0, 0.0}); // watches every video to its end
            GlobalGameData::SetStarsScore(75);
            GlobalGameData::SetTimer(100);
            GlobalGameData::SaveDataFinishScreen(); // as a win does
            FinishScreenV2* screen = FinishScreenV2::s_instance;
            UIManager::FinishScreenShow([](FinishScreen::BtnTypes) {}, nullptr);
            if (!RunUntil([&] { return Opened(screen, screen->closeBtn.Get()) && AdsManager::AdIsReady(PlacementId::MultiplyReward); }))
                _exit(4);
            FinishScreenMultiplyPanel* bar = screen->mMultiplyPanel.Get();
            bar->Stop();
            bar->OnCursorScreenPos([&] {
                eng::Vector3 c[4];
                bar->mZones[2]->RT()->GetWorldCorners(c);
                const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f, 0});
                return eng::Vector2{s.x, s.y};
            }());
            const int multiplier = bar->SelectedMultiplier();
            if (multiplier < 2 || !Tap(screen->doubleRewardBtn->GetComponent<eng::Button>()))
                _exit(5);
            if (!RunUntil([&] { return screen->mMultiplierClicked; }, 20.0f))
                _exit(6);
            const RewardData r = GlobalGameData::curRewardData;
            return std::to_string((r.CoinsForStars + r.CoinsForTimer) * multiplier);
        },
        {.frames = 1}, in));
    int multiplied = -1;
    in >> multiplied;
    ASSERT_GT(multiplied, 0);

    Relaunch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    EXPECT_EQ(GlobalGameData::Level(), 10);
    EXPECT_EQ(GlobalGameData::CoinsCount(), 500 + multiplied);
}

// Coins, lives and hints earned or spent are on disk at once. The child collects a level's reward
// and buys a life and a hint with coins, the last tap in the very frame the game ends: killed a
// frame later (nothing of the game runs at a kill) or quit in that frame (a closed window, the
// end of autoplay). The relaunch must find every change.
TEST_F(ProcessTest, CoinsLivesAndHintsEarnedOrSpentSurviveAnEndRightAfter)
{
    const std::pair<const char*, End> cases[] = {{"killed a frame later", {.frames = 1}},
                                                 {"quit in the same frame", {.quit = true}}};
    for (const auto& [name, end] : cases) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        SavedAtLevelWithCoins(2, 500);
        eng::PlayerPrefs::SetInt("savedata_life_counter", 3);
        eng::PlayerPrefs::SetInt("quillmoss_seekcozy_booster_hint", 2);
        eng::PlayerPrefs::Save();

        std::istringstream in;
        ASSERT_TRUE(PlayInAChild(
            [&] {
                LaunchToTheMenu();
                GlobalGameData::SetStarsScore(10);
                GlobalGameData::SetTimer(40);
                bool reported = false;
                UIManager::FinishScreenShow([&](FinishScreen::BtnTypes) { reported = true; }, [] {});
                FinishScreen* finish = UIManager::instance->finishScreenUI.Get();
                if (!RunUntil([&] { return finish->ChoicesLive(); }) || !Tap(finish->closeBtn->GetComponent<eng::Button>()) ||
                    !RunUntil([&] { return reported && MenuLive(); }))
                    _exit(4);

                LifeRefillScreen* shop = UIManager::instance->lifeRefillScreenUI.Get();
                Tap(UIManager::GetLifePanel()->plusBtn.Get());
                if (!RunUntil([&] { return Opened(shop, shop->closeBtn.Get()); }))
                    _exit(5);
                auto element = [&](int id) -> LifeHintsShopElement* {
                    for (auto& e : shop->elements)
                        if (e && e->ItemData() && e->ItemData()->ID() == id)
                            return e.Get();
                    return nullptr;
                };
                if (!Tap(element(4)->buyBtn.Get()) || !Tap(shop->hintsPanelToggleBtn.Get()))
                    _exit(6);
                // the last purchase: a hint, tapped in the frame the game ends
                if (!element(1)->buyBtn->TryClick())
                    _exit(7);
                return std::to_string(GlobalGameData::CoinsCount()) + " " + std::to_string(GlobalGameData::LifeCount()) +
                       " " + std::to_string(GlobalGameData::BoosterHintCount());
            },
            end, in));

        int coins = -1, lives = -1, hints = -1;
        in >> coins >> lives >> hints;
        ASSERT_EQ(coins, 500 + 25 - 80 - 60) << "the child's run went as planned";
        ASSERT_EQ(lives, 4);
        ASSERT_EQ(hints, 3);

        Relaunch();
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        EXPECT_EQ(GlobalGameData::CoinsCount(), coins);
        EXPECT_EQ(GlobalGameData::LifeCount(), lives);
        EXPECT_EQ(GlobalGameData::BoosterHintCount(), hints);
    }
}

// SIGTERM (a session ending, `kill`) ends the real executable the way a closed window does: the loop
// stops, the game saves what quitting saves, and the process exits normally.
TEST(TerminateProcessTest, SigtermQuitsThroughTheGamesOwnQuitAndSaves)
{
    const std::string dir = eng::Paths::UseTemporaryDataDir();
    const std::string log = eng::Paths::Join(dir, "seekcozy.log");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execl(SEEKCOZY_APP_EXE, SEEKCOZY_APP_EXE, "--headless", "--offline", "--frames", "100000000", "--data-dir", dir.c_str(),
              "--content", SEEKCOZY_CONTENT_DIR, static_cast<char*>(nullptr));
        _exit(127);
    }
    // up once the player state is loaded
    bool inited = false;
    for (int i = 0; i < 600 && !inited; ++i) {
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        inited = text.find("[GlobalGameData::Init] cfg loaded") != std::string::npos;
        if (!inited)
            usleep(50 * 1000);
    }
    ASSERT_TRUE(inited);
    usleep(200 * 1000);
    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 400 && done == 0; ++i) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0)
            usleep(50 * 1000);
    }
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the game did not end within 20 s of SIGTERM";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    eng::PlayerPrefs::Reload();
    EXPECT_TRUE(eng::PlayerPrefs::HasKey("savedata_coins_counter")) << "the counters were saved at quit";
}

// A pipe in place of any file the consent kit and the analytics SDKs keep (their choices, journals,
// cursors, ids, state) is refused as no file of theirs: the game starts, plays and still ends on SIGTERM.
TEST(TerminateProcessTest, PipesInPlaceOfTheSdksFilesNeitherHoldTheStartNorSigterm)
{
    const std::string dir = eng::Paths::UseTemporaryDataDir();
    const std::string analytics = eng::Paths::Join(dir, "analytics");
    std::filesystem::create_directories(analytics);
    std::vector<std::string> fifos = {eng::Paths::Join(dir, "consent_kit.json")};
    for (const char* name : {"app_metrics.jsonl", "app_metrics.sent", "app_metrics_state.json", "attribution.jsonl",
                             "attribution.sent", "attribution_device_id", "social.jsonl", "social.sent", "install_id"})
        fifos.push_back(eng::Paths::Join(analytics, name));
    for (const std::string& fifo : fifos)
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0) << fifo;
    const std::string log = eng::Paths::Join(dir, "seekcozy.log");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execl(SEEKCOZY_APP_EXE, SEEKCOZY_APP_EXE, "--headless", "--offline", "--frames", "100000000", "--data-dir",
              dir.c_str(), "--content", SEEKCOZY_CONTENT_DIR, static_cast<char*>(nullptr));
        _exit(127);
    }
    auto logText = [&] {
        std::ifstream in(log);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // past the consent check to the player state, then a second for the analytics SDKs to start
    bool asked = false;
    for (int i = 0; i < 400 && !asked; ++i) {
        asked = logText().find("[GlobalGameData::Init] cfg loaded") != std::string::npos;
        if (!asked)
            usleep(50 * 1000);
    }
    usleep(1000 * 1000);
    const bool signalled = kill(child, SIGTERM) == 0;
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 200 && done == 0; ++i) {
        done = waitpid(child, &status, WNOHANG);
        if (done == 0)
            usleep(50 * 1000);
    }
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    EXPECT_TRUE(asked) << "the game never got past the consent check";
    EXPECT_TRUE(signalled);
    ASSERT_NE(done, 0) << "the game did not end within 10 s of SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = logText();
    for (const std::string& fifo : {fifos[0], eng::Paths::Join(analytics, "app_metrics.jsonl"),
                                    eng::Paths::Join(analytics, "social.jsonl")})
        EXPECT_NE(text.find("[BoundedFile] refused " + fifo), std::string::npos) << fifo << " was not refused";
}

// The developer's jump (`--level N`) run against a player's data folder: the level changes, the
// player's hints, coins and lives do not.
TEST(LevelJumpProcessTest, JumpingToALevelKeepsThePlayersHintsCoinsAndLives)
{
    const std::string dir = eng::Paths::UseTemporaryDataDir();
    eng::PlayerPrefs::Reload();
    eng::PlayerPrefs::SetInt("qiullmoss_seekcozy_game_state", 1);
    eng::PlayerPrefs::SetInt("qiullmoss_seekcozy_level", 12);
    eng::PlayerPrefs::SetString("quillmoss_seekcozy_app_ver", GlobalGameData::AppVersion());
    eng::PlayerPrefs::SetInt("quillmoss_seekcozy_booster_hint", 7);
    eng::PlayerPrefs::SetInt("savedata_coins_counter", 345);
    eng::PlayerPrefs::SetInt("savedata_life_counter", 4);
    eng::PlayerPrefs::Save();

    // level 4 teaches nothing (level 3's hint tutorial hands out a hint of its own)
    const std::string cmd = std::string(SEEKCOZY_APP_EXE) + " --headless --level 4 --frames 240 --platform " SEEKCOZY_LOCAL_PROBE " --data-dir " + dir +
                            " --content " + SEEKCOZY_CONTENT_DIR + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    eng::PlayerPrefs::Reload();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("qiullmoss_seekcozy_level", 0), 4) << "the jump itself is kept";
    EXPECT_EQ(eng::PlayerPrefs::GetInt("quillmoss_seekcozy_booster_hint", -1), 7);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("savedata_coins_counter", -1), 345);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("savedata_life_counter", -1), 4);
}

// The bot through the real executable, the way a person would run it.
TEST(AutoplayProcessTest, FivelevelsArePlayedAndReported)
{
    const std::string dir = eng::Paths::UseTemporaryDataDir();
    const std::string cmd = std::string(SEEKCOZY_APP_EXE) + " --headless --autoplay 5 --seed 7 --platform " SEEKCOZY_LOCAL_PROBE " --data-dir " + dir +
                            " --content " + SEEKCOZY_CONTENT_DIR + " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe))
        out += buf;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;

    const std::regex levelLine(R"(level \d+ (standart|bomb|silhouette) (Success|RestartByTime|RestartByBomb|RestartByPause) time=\d+ stars=\d+ coins=\d+)");
    const std::regex summary(R"(autoplay: played=(\d+) won=(\d+) lost=(\d+))");
    std::istringstream lines(out);
    int levels = 0;
    int wins = 0;
    std::smatch m;
    bool summarySeen = false;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, m, levelLine)) {
            ++levels;
            wins += m[2] == "Success" ? 1 : 0;
        } else if (std::regex_match(line, m, summary)) {
            summarySeen = true;
            EXPECT_EQ(std::stoi(m[1]), 5);
            EXPECT_EQ(std::stoi(m[2]), wins);
            EXPECT_EQ(std::stoi(m[2]) + std::stoi(m[3]), 5);
        }
    }
    EXPECT_EQ(levels, 5) << out;
    EXPECT_TRUE(summarySeen) << out;
    EXPECT_GE(wins, 1);
}

} // namespace

// Headless, the game's dates follow the simulated frames from the real start time: the journal
// of a few autoplayed levels spans the minutes those levels took, not the second the run took.
TEST(AutoplayProcessTest, AHeadlessRunsDatesFollowItsSimulatedFrames)
{
    const std::string dir = eng::Paths::UseTemporaryDataDir();
    const std::string cmd = std::string(SEEKCOZY_APP_EXE) + " --headless --autoplay 3 --seed 7 --platform " SEEKCOZY_LOCAL_PROBE " --data-dir " + dir +
                            " --content " + SEEKCOZY_CONTENT_DIR + " >/dev/null 2>&1";
    const auto unixMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    const long long before = unixMs();
    const auto realStart = std::chrono::steady_clock::now();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();

    std::ifstream journal(dir + "/analytics/app_metrics.jsonl");
    long long first = 0;
    long long last = 0;
    const std::regex stamp(R"("event_timestamp":(\d+))");
    std::smatch m;
    for (std::string line; std::getline(journal, line);) {
        if (!std::regex_search(line, m, stamp))
            continue;
        const long long t = std::stoll(m[1]);
        first = first ? std::min(first, t) : t;
        last = std::max(last, t);
    }
    ASSERT_GT(first, 0) << "no timestamps in the journal";
    EXPECT_GE(first, before - 1000) << "the dates start at the real start time";
    EXPECT_LE(first, before + static_cast<long long>(realSeconds * 1000) + 1000);
    const double spanSeconds = (last - first) / 1000.0;
    EXPECT_GE(spanSeconds, 30.0) << "three levels of play take minutes of game time; the run took " << realSeconds << " s";
}

// A first launch in the "gdpr" zone: the bot answers the consent dialog, and the level milestones
// of the levels it won reach both marketing journals. Offline, so no probe leaves the machine.
TEST(AutoplayProcessTest, AfterTheConsentDialogTheMilestonesOfWonLevelsReachBothJournals)
{
    const std::string dir = eng::Paths::UseTemporaryDataDir();
    const std::string cmd = std::string(SEEKCOZY_APP_EXE) + " --headless --autoplay 8 --seed 3 --data-dir " + dir +
                            " --content " + SEEKCOZY_CONTENT_DIR + " --offline --platform consent.zone=gdpr 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe))
        out += buf;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << out;

    std::set<std::string> expected;
    const std::regex won(R"(level (\d+) \w+ Success .*)");
    std::istringstream lines(out);
    std::smatch m;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, m, won) && (m[1] == "1" || m[1] == "3" || m[1] == "7"))
            expected.insert("level_" + m[1].str() + "_finished");
    ASSERT_FALSE(expected.empty()) << out;

    for (const char* journal : {"attribution.jsonl", "social.jsonl"}) {
        SCOPED_TRACE(journal);
        std::ifstream in(dir + "/analytics/" + journal);
        std::set<std::string> milestones;
        for (std::string line; std::getline(in, line);) {
            const std::string event = nlohmann::json::parse(line).at("event");
            if (event.rfind("level_", 0) == 0)
                milestones.insert(event);
        }
        EXPECT_EQ(milestones, expected);
    }
    std::ifstream kit(dir + "/consent_kit.json");
    const auto choices = nlohmann::json::parse(kit);
    EXPECT_EQ(choices.at("zone"), "gdpr");
    EXPECT_TRUE(choices.at("policy_accepted").get<bool>());
}

// The command line as a person types it: --locale picks the strings file of that language, and
// the combinations that could never end (or never start) are refused up front with a message saying why.
TEST(CommandLineProcessTest, LocaleChoosesTheLanguageAndEndlessCombinationsAreRefused)
{
    struct Case {
        const char* what;
        std::string args;
        int exitCode;
        const char* inOutput;  // on stderr or in the log
    };
    const Case cases[] = {
        {"Arabic strings", "--headless --frames 30 --locale ar_EG", 0, "DeviceLangCode:ar; DeviceRegionCode:EG; DeviceScriptCode:; LoadedFile:ar"},
        {"Russian strings", "--headless --frames 30 --locale ru_RU", 0, "LoadedFile:ru"},
        {"Brazilian Portuguese by region", "--headless --frames 30 --locale pt-BR", 0, "LoadedFile:pt_br"},
        {"a tag with no language", "--headless --frames 30 --locale C", 2, "--locale wants a language tag"},
        {"level jump with the bot", "--headless --level 3 --autoplay 1", 2, "--level and --autoplay do not go together"},
        {"faults without the headless bot", "--faults 3", 2, "--faults needs --headless --autoplay N"},
        {"reminders of a headless run", "--headless --reminders", 0, "0 reminders scheduled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = eng::Paths::UseTemporaryDataDir();
        const std::string cmd = std::string(SEEKCOZY_APP_EXE) + " " + c.args + " --platform " SEEKCOZY_LOCAL_PROBE " --data-dir " + dir + " --content " +
                                SEEKCOZY_CONTENT_DIR + " >" + dir + "/out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        std::string seen;
        for (const char* file : {"/out.txt", "/seekcozy.log"}) {
            std::ifstream in(dir + file);
            seen += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        EXPECT_NE(seen.find(c.inOutput), std::string::npos) << seen.substr(0, 2000);
    }
}
