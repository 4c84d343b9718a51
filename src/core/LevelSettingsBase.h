#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The base table: what generated levels (past the hand-made ones) and layout changes draw from.
struct LevelSettingsBase
{
    struct LevelDiffBase
    {
        int32_t diff = 0;
        int32_t layout = 0;
        int32_t silhouette = 0; // 1 = the pair is usable in silhouette mode
    };

    struct LevelModeBase
    {
        std::string mode;
        int32_t timeMin = 0; // seconds, inclusive range
        int32_t timeMax = 0;
    };

    std::vector<std::string> SceneNames;
    std::vector<LevelDiffBase> Diffs;
    std::vector<LevelModeBase> Modes;
    std::vector<LevelDiffBase> ChangeLayoutDiffs;
};
