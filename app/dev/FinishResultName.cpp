/*
 * Turns each listed result into a fixed string literal and any other value into "?", so the caller
 * gets a valid pointer it must not free.
 */
#include "dev/FinishResultName.h"

const char* FinishResultName(FinishResults result)
{
    switch (result) {
    case FinishResults::FailTime: return "FailTime";
    case FinishResults::FailBomb: return "FailBomb";
    case FinishResults::RestartByPause: return "RestartByPause";
    case FinishResults::RestartByBomb: return "RestartByBomb";
    case FinishResults::RestartByTime: return "RestartByTime";
    case FinishResults::Success: return "Success";
    case FinishResults::Next: return "Next";
    }
    return "?";
}
