#pragma once

// What failed the level before the life-loss flow starts.
enum class LifeLoseOnFailManagerRequestTypes
{
    AddTime = 0,
    Bomb = 1,
};
