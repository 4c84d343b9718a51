// What the game maps before its first frame: the libraries that serve only a feature met late in a
// run, or never (desktop reminders, web requests on an offline run), are opened when first used and must not come back into the
// game's link line by way of a library that links them publicly.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

TEST(StartupLibrariesTest, TheGameLoadsNeitherTheNotificationNorTheWebNorTheAudioCodecLibrariesAtStart)
{
    // The dynamic loader lists every library the program would load, then stops before main.
    const std::string command = std::string("LD_TRACE_LOADED_OBJECTS=1 '") + SEEKCOZY_APP_EXE + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0 && listing.size() < (1u << 20);)
        listing.append(buffer, n);
    ASSERT_EQ(pclose(pipe), 0) << listing;
    ASSERT_NE(listing.find("libSDL2-2.0.so"), std::string::npos) << "not a loader listing:\n" << listing;
    for (const char* lazy : {"libnotify.so", "libgio-2.0.so", "libgdk_pixbuf-2.0.so", "libcurl", "libSDL2_mixer"})
        EXPECT_EQ(listing.find(lazy), std::string::npos) << lazy << " is loaded at start:\n" << listing;
}
