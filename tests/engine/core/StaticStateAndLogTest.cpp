/*
 * Checks services that live as long as the process: the StaticState reset list, the Log with its
 * capture and file, and the folders kept by Paths. Resets run by ascending order number. A log
 * line goes to the capture and, depending on its level, to the open file. Paths treats a folder
 * set by the caller differently from a temporary one when a reset comes.
 */
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

TEST(StaticState, ResetsRunByOrderThenRegistration)
{
    // The callbacks can run in later resets, after this test has returned, so what they touch must
    // be static.
    static std::vector<int> calls;
    static int counter = 0;
    // A static initializer runs once, so repeating the test in one process does not register the
    // callbacks again and lengthen the list.
    static const bool registered = [] {
        eng::StaticState::Register([] { calls.push_back(2); }, 5);
        eng::StaticState::Register([] { calls.push_back(1); }, -5);
        eng::StaticState::Register([] { calls.push_back(3); counter = 0; }, 5);
        return true;
    }();
    ASSERT_TRUE(registered);
    counter = 42;
    calls.clear();
    eng::StaticState::ResetAll();
    // Order -5 comes first although it was registered second; the two at order 5 keep their
    // registration order.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(counter, 0);
}

TEST(Log, CaptureSeesLevelsAndTheFileGetsLines)
{
    eng::StaticState::ResetAll();
    const std::string file = eng::Paths::Join(eng::Paths::UseTemporaryDataDir(), "game.log");
    ASSERT_TRUE(eng::Log::OpenFile(file));
    {
        eng::LogCapture log(true);
        eng::Log::Info("[GlobalGameData::Init] cfg loaded ver:3");
        eng::Log::Warning("[COHORT] Main Added; new name:B");
        eng::Log::Error("[X] boom");
        eng::Log::Debug("[X] detail");
        EXPECT_EQ(log.Count(eng::LogLevel::Info, "cfg loaded ver:3"), 1);
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "[COHORT]"), 1);
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "boom"), 1);
        // Without a level the count spans all levels, here one error and one debug line.
        EXPECT_EQ(log.Count("[X]"), 2);
        EXPECT_EQ(log.Lines().size(), 4u);
    }
    // Closed before reading, so that nothing is still waiting in a buffer.
    eng::Log::CloseFile();
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("I [GlobalGameData::Init] cfg loaded ver:3"), std::string::npos);
    EXPECT_NE(text.str().find("E [X] boom"), std::string::npos);
    EXPECT_EQ(text.str().find("detail"), std::string::npos); // debug lines stay out of the file
}

} // namespace

namespace {

TEST(Paths, ChosenFoldersSurviveResetsTemporaryOnesDoNot)
{
    eng::StaticState::ResetAll();
    const std::string temp = eng::Paths::UseTemporaryDataDir();
    eng::StaticState::ResetAll();
    const std::string next = eng::Paths::DataDir();
    EXPECT_NE(next, temp);
    EXPECT_TRUE(std::filesystem::is_directory(next));

    // Lies inside the temporary folder, so the single removal at the end deletes both.
    const std::string chosen = eng::Paths::Join(next, "chosen");
    eng::Paths::SetDataDir(chosen);
    eng::Paths::SetContentDir("/somewhere/content");
    eng::StaticState::ResetAll();
    EXPECT_EQ(eng::Paths::DataDir(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen)); // created when set
    EXPECT_EQ(eng::Paths::ContentDir(), "/somewhere/content");
    EXPECT_EQ(eng::Paths::Join("a/", "/b"), "a/b");
    // Moves the data folder elsewhere before the deletion; otherwise it would still name a removed
    // directory.
    eng::Paths::UseTemporaryDataDir();
    std::filesystem::remove_all(next);
}

} // namespace
