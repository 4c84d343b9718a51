#pragma once

#include "core/ModeTypes.h"

#include <cstdint>
#include <string>

// The record of one level. Fields carry the table's key names; _B/_C variants of -1 (ints) or
// empty (strings) are unset. The Get... getters pick the cohort variant when the configuration's
// LevelsConfig switch is on for the player.
class LevelDiff
{
public:
    int32_t lvl = 0;
    int32_t diff = 0, diff_B = -1, diff_C = -1;
    std::string scene, scene_B, scene_C;
    std::string mode, mode_B, mode_C;
    int32_t layout = 0, layout_B = -1, layout_C = -1;
    int32_t time = -1, time_B = -1, time_C = -1;
    int32_t tutortimer = 0, tutortimer_B = -1, tutortimer_C = -1;
    int32_t tutorhint = 0, tutorhint_B = -1, tutorhint_C = -1;
    std::string tutorhintitem, tutorhintitem_B, tutorhintitem_C;
    int32_t tutorbomb = 0, tutorbomb_B = -1, tutorbomb_C = -1;
    int32_t bombindx = -1;
    int32_t tutorsilhouette = 0, tutorsilhouette_B = -1, tutorsilhouette_C = -1;
    int32_t tutorswipe = 0, tutorswipe_B = -1, tutorswipe_C = -1;
    std::string tutorItem;

    std::string GetSceneName() const;
    int32_t GetDiff() const;
    int32_t GetLayout() const;
    ModeTypes GetMode() const;
    std::string GetModeString() const;
    int32_t GetTime() const;
    bool GetTutorTimer() const;
    bool GetTutorSwipe() const;
    bool GetTutorHint() const;
    bool GetTutorBomb() const;
    bool GetTutorSilhouette() const;
    std::string GetTutorHintItem() const;

    // "standart", "bomb", "silhouette" -> that mode; anything else plays as standart.
    static ModeTypes ModeFromName(const std::string& name);
};
