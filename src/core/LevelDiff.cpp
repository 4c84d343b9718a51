/*
 * Resolves a level record's fields for the player's cohort. The getters hand the base, _B and _C
 * values of one field to Pick, which asks PickedVariant which of them applies and falls back to
 * the base value when that variant is unset. Nothing is cached, so a getter call follows the
 * cohort state of that moment.
 */
#include "core/LevelDiff.h"

#include "core/CohortTypes.h"
#include "core/GlobalGameData.h"

namespace {

// 0 = base, 1 = _B, 2 = _C
int PickedVariant()
{
    if (!GlobalGameData::LevelsConfigCohortEnabled())
        return 0;
    switch (GlobalGameData::CurrentCohortType()) {
    case static_cast<int>(CohortTypes::C): return 2;
    case static_cast<int>(CohortTypes::B): return 1;
    default: return 0;
    }
}

// With base 3, variantB -1 and variantC 5, cohort B gets 3 and cohort C gets 5. A variant
// therefore cannot set a field to -1 over another base value.
int32_t Pick(int32_t base, int32_t variantB, int32_t variantC)
{
    const int v = PickedVariant();
    const int32_t picked = v == 1 ? variantB : v == 2 ? variantC : base;
    return picked == -1 ? base : picked;
}

const std::string& Pick(const std::string& base, const std::string& variantB, const std::string& variantC)
{
    const int v = PickedVariant();
    const std::string& picked = v == 1 ? variantB : v == 2 ? variantC : base;
    return picked.empty() ? base : picked;
}

} // namespace

std::string LevelDiff::GetSceneName() const { return Pick(scene, scene_B, scene_C); }
int32_t LevelDiff::GetDiff() const { return Pick(diff, diff_B, diff_C); }
int32_t LevelDiff::GetLayout() const { return Pick(layout, layout_B, layout_C); }
ModeTypes LevelDiff::GetMode() const { return ModeFromName(GetModeString()); }
std::string LevelDiff::GetModeString() const { return Pick(mode, mode_B, mode_C); }
int32_t LevelDiff::GetTime() const { return Pick(time, time_B, time_C); }
// Tutorial flags stay integers until after the pick, so an unset -1 differs from an explicit 0:
// with base 1, a _B of 0 turns the step off for cohort B, while -1 keeps it on.
bool LevelDiff::GetTutorTimer() const { return Pick(tutortimer, tutortimer_B, tutortimer_C) == 1; }
bool LevelDiff::GetTutorSwipe() const { return Pick(tutorswipe, tutorswipe_B, tutorswipe_C) == 1; }
bool LevelDiff::GetTutorHint() const { return Pick(tutorhint, tutorhint_B, tutorhint_C) == 1; }
bool LevelDiff::GetTutorBomb() const { return Pick(tutorbomb, tutorbomb_B, tutorbomb_C) == 1; }
bool LevelDiff::GetTutorSilhouette() const
{
    return Pick(tutorsilhouette, tutorsilhouette_B, tutorsilhouette_C) == 1;
}
std::string LevelDiff::GetTutorHintItem() const { return Pick(tutorhintitem, tutorhintitem_B, tutorhintitem_C); }

ModeTypes LevelDiff::ModeFromName(const std::string& name)
{
    if (name == "bomb")
        return ModeTypes::bomb;
    if (name == "silhouette")
        return ModeTypes::silhouette;
    return ModeTypes::standart;
}
