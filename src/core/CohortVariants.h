#pragma once
// Reads a setting the cohorts tune from a JSON record: the base value under its own name, the B and
// C cohorts' values under "<name>_B" and "<name>_C" (fields name, name_B, name_C of the record).
// Include only from .cpp files (it pulls in nlohmann/json.hpp through JsonUtil.h).
#include "engine/core/JsonUtil.h"

#define SC_READ_COHORT_VARIANTS(j, rec, name)                                                                          \
    eng::JsonUtil::Read(j, #name, (rec).name);                                                                         \
    eng::JsonUtil::Read(j, #name "_B", (rec).name##_B);                                                                \
    eng::JsonUtil::Read(j, #name "_C", (rec).name##_C)
