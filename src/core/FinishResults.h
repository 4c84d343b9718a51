#pragma once

// How one level ended, as the gameplay controller hands it back to the session flow.
enum class FinishResults
{
    FailTime = 0,
    FailBomb = 1,
    RestartByPause = 2,
    RestartByBomb = 3,
    RestartByTime = 4,
    Success = 5,
    Next = 6,
};
