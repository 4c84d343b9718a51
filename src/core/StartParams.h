#pragma once

#include <cstdint>

// Start values of the economy and the level rules (configuration key "ParamsOnStart").
// Every value has _B and _C variants; -1 means the variant is not set.
struct StartParams
{
    int32_t bombSecs = 0, bombSecs_B = -1, bombSecs_C = -1;
    int32_t tutorBombSecs = 0, tutorBombSecs_B = -1, tutorBombSecs_C = -1;
    int32_t missClickPenalty = 0, missClickPenalty_B = -1, missClickPenalty_C = -1;
    int32_t hintCount = 0, hintCount_B = -1, hintCount_C = -1;
    int32_t rewardTime_standartMode = 0, rewardTime_standartMode_B = -1, rewardTime_standartMode_C = -1;
    int32_t rewardHint_standartMode = 0, rewardHint_standartMode_B = -1, rewardHint_standartMode_C = -1;
    int32_t rewardTime_bombMode = 0, rewardTime_bombMode_B = -1, rewardTime_bombMode_C = -1;
    int32_t rewardHint_bombMode = 0, rewardHint_bombMode_B = -1, rewardHint_bombMode_C = -1;
    int32_t LifeCount = 0, LifeCount_B = -1, LifeCount_C = -1;
    int32_t NextLifeSecs = 60, NextLifeSecs_B = -1, NextLifeSecs_C = -1;
    int32_t MaxLifeCount = 3, MaxLifeCount_B = -1, MaxLifeCount_C = -1;
    int32_t CoinsOnStart = 0, CoinsOnStart_B = -1, CoinsOnStart_C = -1;
};
