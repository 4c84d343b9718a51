#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <vector>

class missIcon;

// Reuses a few miss marks; when all are busy a miss shows none (its penalty still applies).
class MissIconsPool : public eng::Component
{
public:
    std::vector<eng::Ref<missIcon>> icons;

    void ShowMissIcon(bool showPenalty);
};
