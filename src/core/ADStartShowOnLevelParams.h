#pragma once

#include <cstdint>

// First levels from which the interstitial of each occasion may show (configuration key
// "InterstitialsLevelStart"). _B/_C of -1 = variant not set.
struct ADStartShowOnLevelParams
{
    int32_t ADStartShowOnLevel_PauseResumeRestart = 3, ADStartShowOnLevel_PauseResumeRestart_B = -1,
            ADStartShowOnLevel_PauseResumeRestart_C = -1;
    int32_t ADStartShowOnLevel_GameNextLevel = 2, ADStartShowOnLevel_GameNextLevel_B = -1,
            ADStartShowOnLevel_GameNextLevel_C = -1;
    int32_t ADStartShowOnLevel_GameRestart = 2, ADStartShowOnLevel_GameRestart_B = -1,
            ADStartShowOnLevel_GameRestart_C = -1;
    int32_t ADStartShowOnLevel_StartLevelStart = 3, ADStartShowOnLevel_StartLevelStart_B = -1,
            ADStartShowOnLevel_StartLevelStart_C = -1;
};
