#pragma once

#include "core/FinishResults.h"

// The name a level's result is printed with in the bot's and the soak's lines ("Success",
// "RestartByTime"); tools and tests read those lines back, so both write the same names.
const char* FinishResultName(FinishResults result);
