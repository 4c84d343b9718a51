#pragma once

#include <string_view>

// The three ways a level is played. The names travel as strings in tables and saves.
enum class ModeTypes
{
    standart = 0,
    bomb = 1,
    silhouette = 2,
};

// "standart", "bomb" or "silhouette"; any other value prints as its number.
std::string_view ModeTypesName(ModeTypes mode);
