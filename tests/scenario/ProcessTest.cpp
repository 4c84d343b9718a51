#include "GameWorld.h"

#include "Autoplay.h"

#include "core/GlobalGameData.h"
#include "game/HOGameHiddenItem.h"
#include "game/HOGameSceneManager.h"

#include "engine/Engine.h"

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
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

class ProcessTest : public GameWorld {};

// The child plays level 1 until two of its five objects are found, goes to the background (which
// saves) and is killed there, in the middle of the level. The relaunch must resume that level with
// the same three objects left to find.
TEST_F(ProcessTest, AKilledGameRelaunchedResumesTheSameLevelWithTheSameObjectsFound)
{
    const std::string record = eng::Paths::Join(dataDir, "found.txt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Launch();
        Autoplay* bot = Autoplay::Attach(1000, 9);
        bot->idleChance = 0.0;
        if (!RunUntil([&] { return levelsStarted == 1 && ItemsToFind().size() == 5; }, 60.0f))
            _exit(3);
        // two found and their flights into the panel over (a find counts from then on)
        if (!RunUntil([] { return ItemsToFind().size() == 3 && SearchListSize() == 3; }, 120.0f))
            _exit(5);
        const int level = GlobalGameData::Level();
        const std::set<std::string> found = ItemsToFind();
        session->engine().SetApplicationFocus(false);
        {
            std::ofstream out(record);
            out << level << "\n";
            for (const auto& name : found)
                out << name << "\n";
        }
        Frames(30);
        raise(SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    std::ifstream in(record);
    int savedLevel = 0;
    in >> savedLevel;
    std::set<std::string> savedLeft;
    for (std::string name; in >> name;)
        savedLeft.insert(name);
    ASSERT_EQ(savedLeft.size(), 3u);

    eng::PlayerPrefs::Reload();
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); })) << "a resumed level is preceded by the start screen";
    Tap(StartPauseScreen::instance->startContinueBtn.Get());
    ASSERT_TRUE(RunUntil([&] { return levelsStarted == 1; }));
    EXPECT_EQ(GlobalGameData::Level(), savedLevel);
    EXPECT_EQ(ItemsToFind(), savedLeft) << "the two objects found before the kill stay found";
    Frames(2);
    EXPECT_EQ(events.Count("game_start_level"), 0) << "a resumed level is not a new start";
    EXPECT_EQ(events.Count("level_start"), 1);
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

    const std::string cmd = std::string(SEEKCOZY_APP_EXE) + " --headless --level 3 --frames 240 --data-dir " + dir +
                            " --content " + SEEKCOZY_CONTENT_DIR + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    eng::PlayerPrefs::Reload();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("qiullmoss_seekcozy_level", 0), 3) << "the jump itself is kept";
    EXPECT_EQ(eng::PlayerPrefs::GetInt("quillmoss_seekcozy_booster_hint", -1), 7);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("savedata_coins_counter", -1), 345);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("savedata_life_counter", -1), 4);
}

// The bot through the real executable, the way a person would run it.
TEST(AutoplayProcessTest, FivelevelsArePlayedAndReported)
{
    const std::string dir = eng::Paths::UseTemporaryDataDir();
    const std::string cmd = std::string(SEEKCOZY_APP_EXE) + " --headless --autoplay 5 --seed 7 --data-dir " + dir +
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
