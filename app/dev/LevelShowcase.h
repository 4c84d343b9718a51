#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <functional>
#include <string>

struct AppContext;
namespace eng {
class Camera;
}
class HOGameHiddenItem;
class HOGamePlayController;

// Headless `--level N --screenshot-dir D`: plays the level the way a player would, with real
// taps through the pointer dispatch (a hint, a miss, every item), and saves the moments worth
// looking at: the start, the hint, the bomb ticking, the finish animation.
class LevelShowcase : public eng::Component
{
public:
    void Setup(const AppContext& context, HOGamePlayController* controller, eng::Camera* gameCamera);

    // A screen point where a tap reaches this item (its outline, frontmost, not under the HUD).
    static bool TapPointFor(const HOGameHiddenItem& item, const eng::Camera& camera, eng::Vector2& out);

protected:
    void Start() override;

private:
    eng::Task play();
    eng::Task tap(eng::Vector2 screen);
    void shot(const std::string& name);

    std::function<void(const std::string&)> mShot;
    eng::Ref<HOGamePlayController> mController;
    eng::Ref<eng::Camera> mCamera;
};
