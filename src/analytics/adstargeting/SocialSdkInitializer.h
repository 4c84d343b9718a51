#pragma once

#include "engine/objects/Component.h"

#include <functional>
#include <vector>

// Initialises the social SDK once for every caller. While the SDK covers the game, game time stops.
class SocialSdkInitializer : public eng::Component
{
public:
    using Completion = std::function<void(bool success)>;

    static bool initInProcess;
    static std::vector<Completion> callbacks;

    static void InitSdk(Completion completion);

protected:
    void OnEnable() override;

private:
    bool mFirstEnableDone = false;
};
