#pragma once

// Whether a level is being played; the saved copy tells the next launch whether to resume.
enum class GameStates
{
    InGame = 0,
    Other = 1,
};
