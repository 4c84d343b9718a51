#pragma once

#include <string>

// The overlay tutorials the tutorial manager can start at a level start.
class ITutorialGameUI
{
public:
    virtual ~ITutorialGameUI() = default;
    virtual void StartTutorHint(const std::string& hintItemName) = 0;
    virtual void StartTutorSilhouette() = 0;
    virtual void StartTutorBomb() = 0;
};
