#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

// Asks for a screenshot of every screen of the main scene once it has settled after opening
// (and of the level once it is being played), for --screenshot-dir.
class ScreenshotWatcher : public eng::Component
{
public:
    std::function<void(const std::string& name)> requestScreenshot;
    int maxShotsPerScreen = 3;

    static ScreenshotWatcher* Attach(std::function<void(const std::string& name)> request);

protected:
    void Update() override;

private:
    struct Watched {
        std::string name;
        eng::Ref<eng::GameObject> object;
        float activeSince = -1.0f;
        bool shot = false;
        int count = 0;
    };
    void collect();

    std::vector<Watched> mWatched;
    bool mCollected = false;
    int mLevelShots = 0;
    float mPlaySince = -1.0f;
    bool mLevelShot = false;
};
