#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the command line asked for.
struct AppOptions {
    std::string dataDir;
    std::string contentDir;
    bool headless = false;
    int width = 0;  // 0: the backend's default (540x960 window, 1080x1920 headless)
    int height = 0;
    std::uint32_t seed = 0;
    bool seedSet = false;
    int autoplay = 0;
    int frames = 0;
    int level = 0;  // --level N: start at level N and play it
    // --cohort GROUP:TYPE: play this run as cohort TYPE (A, B, C) of configuration group GROUP
    int cohortGroup = 0;  // 0: the saved or drawn cohort
    int cohortType = 100;
    // --faults N: with --autoplay, inject faults at random (dice seeded with N) and check the soak's invariants
    bool faults = false;
    std::uint32_t faultsSeed = 0;
    std::string screenshotDir;
    bool offline = false;
    std::string locale;  // --locale xx_YY: the device language this run reports (empty: the system's)
    bool demo = false;
    bool reminders = false;      // --reminders: print the reminder schedule and exit
    std::string openedPush;      // --opened-push ID: the reminder that "opened" the game
    bool help = false;
    bool version = false;

    // Fills the options; false with a message in error for an unknown option or a bad value.
    static bool Parse(int argc, const char* const* argv, AppOptions& out, std::string& error);
    // Why these options cannot run together, in one line, or nothing when they can. Every rule about
    // which options go with which lives here and looks at the options alone, so a refused run stops
    // before any of the game is built.
    std::optional<std::string> Conflict() const;
    static const char* Usage();
};
