/*
 * Checks that the content folder compiled into the test exists as a directory.
 */
#include <gtest/gtest.h>
#include <filesystem>

TEST(Build, ContentFolderIsNextToTheGame)
{
    EXPECT_TRUE(std::filesystem::is_directory(SEEKCOZY_CONTENT_DIR));
}
