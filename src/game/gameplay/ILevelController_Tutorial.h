#pragma once

#include <string>

// What the tutorial may tell the level: the item every later hint of the level must point at.
class ILevelController_Tutorial
{
public:
    virtual ~ILevelController_Tutorial() = default;
    virtual void TutorialSetTutorHintItemName(const std::string& itemname) = 0;
};
