#pragma once

#include "engine/objects/Component.h"

#include <string>

// Localizes the fixed text of the label on the same object before it is first shown (at Start,
// so a builder can set the key right after adding the component).
class LocaHelper : public eng::Component
{
public:
    std::string needKey;
    bool alignToRightIfArab = false;
    bool autoSizeIfArab = false;

protected:
    void Start() override;
};
