#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The game as a person runs it: a launch "opened" by a reminder, then `--reminders` listing what
// the game scheduled when it was closed.
namespace {

std::string RunGame(const std::string& args)
{
    const std::string cmd = std::string(SEEKCOZY_APP_EXE) + " " + args + " --platform " SEEKCOZY_LOCAL_PROBE " 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe))
        out += buf;
    pclose(pipe);
    return out;
}

TEST(RemindersCommandTest, AClosedGameListsTheWeeksRemindersAndALaunchKnowsTheReminderThatOpenedIt)
{
    eng::StaticState::ResetAll();
    const std::string dir = eng::Paths::UseTemporaryDataDir();

    const std::string empty = RunGame("--reminders --data-dir " + dir);
    EXPECT_NE(empty.find("0 reminders scheduled"), std::string::npos) << empty;

    RunGame("--headless --frames 300 --seed 3 --opened-push d2_noon --data-dir " + dir + " --content " + SEEKCOZY_CONTENT_DIR);
    std::ifstream logFile(dir + "/seekcozy.log");
    std::stringstream log;
    log << logFile.rdbuf();
    EXPECT_NE(log.str().find("[PushNotifyCenterAndroid] opened by the notification d2_noon"), std::string::npos);

    const std::string listing = RunGame("--reminders --data-dir " + dir);
    // one line per reminder of the week's plan, soonest first, plus the daily gift and hint ones
    for (const char* id : {"d2_noon", "d4_noon", "d7_evening", "custom_"})
        EXPECT_NE(listing.find(std::string("  ") + id), std::string::npos) << id << "\n" << listing;
    EXPECT_NE(listing.find("Level 1 is waiting for you."), std::string::npos) << listing;
    std::filesystem::remove_all(dir);
    eng::StaticState::ResetAll();
}

} // namespace
