#pragma once

#include <cstdint>

// Settings of the "no internet, no play" lock (configuration key "LockGameIfNoInternetFeature").
struct LockGameIfNoInternetFeatureClass
{
    int32_t Active = 0;
    int32_t StartAfterSeconds = 10;
    int32_t AvailableLevelsCountPerSession = 3;
};
