#pragma once

// Where the session goes after the life-loss flow.
enum class LifeLoseOnFailManagerResultTypes
{
    RestartLevel = 0,
    BackToStartScreen = 1,
};
