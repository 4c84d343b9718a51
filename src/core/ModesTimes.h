#pragma once

#include <cstdint>

// Level time per mode for levels whose own record gives none (configuration key "ModesTime").
struct ModesTimes
{
    int32_t standart_time = 0, standart_time_B = -1, standart_time_C = -1;
    int32_t silhouette_time = 0, silhouette_time_B = -1, silhouette_time_C = -1;
    int32_t bomb_time = 0, bomb_time_B = -1, bomb_time_C = -1;
};
