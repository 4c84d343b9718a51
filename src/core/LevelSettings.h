#pragma once

#include "core/LevelDiff.h"
#include "core/LevelSettingsBase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Level number -> level record. Levels 1..300 come from the hand-made tables (one file per 50
// levels, one block cached at a time); later levels are drawn from the base table. When the base
// table is missing or unusable, a later level is played as one of the hand-made levels past the
// tutorials (51..300, in turn), without its tutorial steps; none only when no table can be read.
class LevelSettings
{
public:
    static constexpr int HandMadeLevels = 300;
    static constexpr int BlockSize = 50;

    std::vector<LevelDiff> LevelsDiff;

    static std::shared_ptr<LevelDiff> GetLevel(int num);
    static std::shared_ptr<LevelDiff> GetUpdatedLayoutDiff(const std::shared_ptr<LevelDiff>& source);

    static void loadSettings(int levelNum);
    static void loadBaseSettings();

    // Parses a table ("LevelsDiff") or the base file; logs the tagged error and yields none on failure.
    template <typename T>
    static std::optional<T> createFromJSON(const std::string& jsonString);

    // Range of the cached block (both 0 before the first load).
    static int CurMinLevel();
    static int CurMaxLevel();
    static const LevelSettingsBase* BaseSettings();

private:
    static std::shared_ptr<LevelDiff> generateLevel(int num);
    static std::shared_ptr<LevelDiff> handMadeRecord(int num);
    static std::shared_ptr<LevelDiff> standInFromHandMade(int num);
};
