#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <vector>

class SuccessIcon;

// Reuses a few score pop-ups; when all are busy a find shows none.
class SuccessIconsPool : public eng::Component
{
public:
    std::vector<eng::Ref<SuccessIcon>> iconsPool;

    void ShowSuccessIcon(int pointsShow);
    void ResetAll();
};
