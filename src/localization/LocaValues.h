#pragma once

#include <string>

// One entry of a strings file.
struct LocaValues
{
    std::string key;
    std::string value;
};
