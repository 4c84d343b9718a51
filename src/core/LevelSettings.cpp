#include "core/LevelSettings.h"

#include "core/CohortVariants.h"

#include "engine/core/Format.h"
#include "engine/core/JsonUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"

#include <climits>

using eng::JsonUtil::Json;
using eng::JsonUtil::Read;

namespace {

struct Cache
{
    LevelSettings settings;
    int curMinLevel = 0;
    int curMaxLevel = 0;
    std::optional<LevelSettingsBase> mBaseSettings;
    bool baseLoaded = false;
};

Cache s_cache;

// The reset puts the range back to 0..0 and baseLoaded back to false, so both tables are read
// again on next use. Pointers obtained from BaseSettings() end there.
const bool s_registered = [] {
    eng::StaticState::Register([] { s_cache = Cache{}; });
    return true;
}();

} // namespace

void FromJson(const Json& j, LevelDiff& d)
{
    Read(j, "lvl", d.lvl);
    SC_READ_COHORT_VARIANTS(j, d, diff);
    SC_READ_COHORT_VARIANTS(j, d, scene);
    SC_READ_COHORT_VARIANTS(j, d, mode);
    SC_READ_COHORT_VARIANTS(j, d, layout);
    SC_READ_COHORT_VARIANTS(j, d, time);
    SC_READ_COHORT_VARIANTS(j, d, tutortimer);
    SC_READ_COHORT_VARIANTS(j, d, tutorhint);
    SC_READ_COHORT_VARIANTS(j, d, tutorhintitem);
    SC_READ_COHORT_VARIANTS(j, d, tutorbomb);
    Read(j, "bombindx", d.bombindx);
    SC_READ_COHORT_VARIANTS(j, d, tutorsilhouette);
    SC_READ_COHORT_VARIANTS(j, d, tutorswipe);
    Read(j, "tutorItem", d.tutorItem);
}

void FromJson(const Json& j, LevelSettingsBase::LevelDiffBase& d)
{
    Read(j, "diff", d.diff);
    Read(j, "layout", d.layout);
    Read(j, "silhouette", d.silhouette);
}

void FromJson(const Json& j, LevelSettingsBase::LevelModeBase& m)
{
    Read(j, "mode", m.mode);
    Read(j, "timeMin", m.timeMin);
    Read(j, "timeMax", m.timeMax);
}

void FromJson(const Json& j, LevelSettings& s)
{
    Read(j, "LevelsDiff", s.LevelsDiff);
}

void FromJson(const Json& j, LevelSettingsBase& b)
{
    Read(j, "SceneNames", b.SceneNames);
    Read(j, "Diffs", b.Diffs);
    Read(j, "Modes", b.Modes);
    Read(j, "ChangeLayoutDiffs", b.ChangeLayoutDiffs);
}

namespace {

// A uniform pick among `count` entries.
size_t PickIndex(size_t count)
{
    return static_cast<size_t>(eng::Random::Range(0, static_cast<int>(count)));
}

} // namespace

template <typename T>
std::optional<T> LevelSettings::createFromJSON(const std::string& jsonString)
{
    return eng::JsonUtil::CreateFromJSON<T>(jsonString, "LevelsData");
}

template std::optional<LevelSettings> LevelSettings::createFromJSON<LevelSettings>(const std::string&);
template std::optional<LevelSettingsBase> LevelSettings::createFromJSON<LevelSettingsBase>(const std::string&);

int LevelSettings::CurMinLevel() { return s_cache.curMinLevel; }
int LevelSettings::CurMaxLevel() { return s_cache.curMaxLevel; }

// Null until loadBaseSettings has parsed the table, and still null after a failed load.
const LevelSettingsBase* LevelSettings::BaseSettings()
{
    return s_cache.mBaseSettings ? &*s_cache.mBaseSettings : nullptr;
}

// Level 120 gives s = 119 / 50 * 50 = 100, so the file is LevelSettings_101_150; level 150 falls
// in the same block and level 151 in the next.
void LevelSettings::loadSettings(int levelNum)
{
    const int s = ((levelNum - 1) / BlockSize) * BlockSize;
    const std::string path = eng::Format("{0}/LevelSettings_{1}_{2}", "platforms/android/diffs", s + 1, s + BlockSize);
    const std::string text = eng::JsonUtil::StripNewlines(eng::Resources::LoadText(path).value_or(""));
    // Emptied before parsing, so a missing or unreadable file cannot leave the previous block's
    // records in place under the new range.
    s_cache.settings = LevelSettings{};
    if (text.empty())
        eng::Log::Error("[LevelSettings::loadSettings] level table missing: " + path);
    else if (auto table = createFromJSON<LevelSettings>(text))
        s_cache.settings = std::move(*table);
    // The range is recorded even when loading failed: further lookups in this block then find no
    // record without reading the file and logging the error again.
    s_cache.curMinLevel = s + 1;
    s_cache.curMaxLevel = s + BlockSize;
}

void LevelSettings::loadBaseSettings()
{
    if (s_cache.baseLoaded)
        return;
    // Set before the load, so a missing or broken base table is tried and reported once, not for
    // each generated level.
    s_cache.baseLoaded = true;
    const std::string text = eng::JsonUtil::StripNewlines(eng::Resources::LoadText("platforms/android/diffs/LevelSettingsBase").value_or(""));
    if (text.empty()) {
        eng::Log::Error("[LevelSettings::loadBaseSettings] base table missing");
        return;
    }
    s_cache.mBaseSettings = createFromJSON<LevelSettingsBase>(text);
}

std::shared_ptr<LevelDiff> LevelSettings::GetLevel(int num)
{
    if (num <= HandMadeLevels) {
        if (std::shared_ptr<LevelDiff> record = handMadeRecord(num))
            return record;
        // Every hand-made level needs a record; a missing one is played as a generated level.
        eng::Log::Warning(eng::Format("[LevelSettings::GetLevel] no record for level {0}; a generated level is used", num));
    }
    if (std::shared_ptr<LevelDiff> generated = generateLevel(num))
        return generated;
    return standInFromHandMade(num);
}

std::shared_ptr<LevelDiff> LevelSettings::handMadeRecord(int num)
{
    if (num < 1 || num > HandMadeLevels)
        return nullptr;
    if (num < s_cache.curMinLevel || num > s_cache.curMaxLevel)
        loadSettings(num);
    // The first record with the number wins if the table holds duplicates. It is copied because
    // the next loadSettings replaces the vector.
    for (const LevelDiff& record : s_cache.settings.LevelsDiff)
        if (record.lvl == num)
            return std::make_shared<LevelDiff>(record);
    return nullptr;
}

std::shared_ptr<LevelDiff> LevelSettings::standInFromHandMade(int num)
{
    constexpr int first = BlockSize + 1; // the first block holds the tutorials
    constexpr int span = HandMadeLevels - BlockSize;
    // Level 301 starts at 51 + 300 % 250 = 101. Zero and negative numbers start at 51, because a
    // negative remainder would fall below the first candidate.
    const int start = num > 0 ? first + (num - 1) % span : first;
    // A whole block may be missing as well: the next records in turn are tried, one pass.
    for (int i = 0; i < span; i += BlockSize) {
        // Steps of 50 put each try in a different block: for level 301 the candidates are 101,
        // 151, 201, 251 and, after wrapping, 51.
        const int candidate = first + (start - first + i) % span;
        std::shared_ptr<LevelDiff> source = handMadeRecord(candidate);
        if (!source)
            continue;
        auto level = std::make_shared<LevelDiff>();
        level->lvl = num;
        // The getters resolve the cohort variant here, and the new record's _B and _C fields stay
        // unset, so later getter calls return these same values for every cohort.
        level->scene = source->GetSceneName();
        level->mode = source->GetModeString();
        level->diff = source->GetDiff();
        level->layout = source->GetLayout();
        level->time = source->GetTime();
        level->bombindx = source->bombindx;
        eng::Log::Warning(eng::Format("[LevelSettings::GetLevel] level {0} is played as hand-made level {1}", num, candidate));
        return level;
    }
    eng::Log::Error(eng::Format("[LevelSettings::GetLevel] no level table can be read; no record for level {0}", num));
    return nullptr;
}

std::shared_ptr<LevelDiff> LevelSettings::generateLevel(int num)
{
    loadBaseSettings();
    const LevelSettingsBase* base = BaseSettings();
    // An empty list has no valid index for PickIndex, so all three are checked before the first
    // draw. ChangeLayoutDiffs is not needed for generation.
    if (!base || base->SceneNames.empty() || base->Modes.empty() || base->Diffs.empty()) {
        eng::Log::Error(eng::Format("[LevelSettings::GetLevel] base table unusable; no record for level {0}", num));
        return nullptr;
    }
    const std::string& sceneName = base->SceneNames[PickIndex(base->SceneNames.size())];
    const LevelSettingsBase::LevelModeBase& modeRecord = base->Modes[PickIndex(base->Modes.size())];

    // Difficulty and layout are drawn as one pair, and the pair depends on the mode already drawn:
    // silhouette keeps only pairs flagged 1, other modes take any.
    std::vector<const LevelSettingsBase::LevelDiffBase*> candidates;
    for (const auto& pair : base->Diffs) {
        if (modeRecord.mode != "silhouette" || pair.silhouette == 1)
            candidates.push_back(&pair);
    }
    if (candidates.empty()) {
        eng::Log::Warning("[LevelSettings::GetLevel] no silhouette pair in the base table; any pair is used");
        for (const auto& pair : base->Diffs)
            candidates.push_back(&pair);
    }
    const LevelSettingsBase::LevelDiffBase& pair = *candidates[PickIndex(candidates.size())];

    auto level = std::make_shared<LevelDiff>();
    level->lvl = num;
    level->scene = sceneName;
    level->mode = modeRecord.mode;
    level->diff = pair.diff;
    level->layout = pair.layout;
    // Both ends are included; a damaged range (max below min, or max at the int limit) stays in bounds.
    const int32_t timeEnd = modeRecord.timeMax < INT32_MAX ? modeRecord.timeMax + 1 : INT32_MAX;
    // A range of 60 to 90 calls Range(60, 91), as the upper end is exclusive; with a timeMax of 50
    // the time is just 60.
    level->time = modeRecord.timeMax >= modeRecord.timeMin ? eng::Random::Range(modeRecord.timeMin, timeEnd)
                                                           : modeRecord.timeMin;
    return level;
}

// Looks for another layout of the same difficulty. For a source with diff 2 and layout 1, the pair
// 2/3 qualifies, while 2/1 and 3/3 do not. The source object itself comes back when there is
// nothing to change, otherwise a new record, so the caller must use the returned pointer.
std::shared_ptr<LevelDiff> LevelSettings::GetUpdatedLayoutDiff(const std::shared_ptr<LevelDiff>& source)
{
    if (!source)
        return source;
    loadBaseSettings();
    const LevelSettingsBase* base = BaseSettings();
    if (!base)
        return source;
    const int32_t sourceDiff = source->GetDiff();
    const int32_t sourceLayout = source->GetLayout();
    const bool silhouette = source->GetMode() == ModeTypes::silhouette;
    std::vector<const LevelSettingsBase::LevelDiffBase*> candidates;
    for (const auto& pair : base->ChangeLayoutDiffs) {
        if (pair.diff == sourceDiff && pair.layout != sourceLayout && (!silhouette || pair.silhouette == 1))
            candidates.push_back(&pair);
    }
    if (candidates.empty())
        return source;
    const LevelSettingsBase::LevelDiffBase& pick = *candidates[PickIndex(candidates.size())];
    auto level = std::make_shared<LevelDiff>();
    level->lvl = source->lvl;
    level->scene = source->GetSceneName();
    level->diff = sourceDiff;
    level->layout = pick.layout;
    level->mode = source->GetModeString();
    level->time = source->GetTime();
    return level;
}
