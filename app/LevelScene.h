#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <memory>

struct AppContext;
namespace eng {
class Camera;
class Canvas;
} // namespace eng
class HOGamePlayController;

// `--level N`: the developer's jump to a level. Builds the cameras, the level HUD and the
// gameplay controller, starts the player state, moves to level N (the diagnostics path) and
// plays it; a won level goes on to the next one, any other result plays the same level again.
class LevelScene : public eng::Component
{
public:
    static LevelScene* Build(const AppContext& context);

    eng::Ref<HOGamePlayController> controller;
    eng::Ref<eng::Camera> mainCamera;
    eng::Ref<eng::Canvas> canvas;
    int startLevel = 1;

    // Results of the levels played so far (for tools and the showcase run).
    int levelsPlayed = 0;
    bool levelRunning = false;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    eng::Task run();
};
