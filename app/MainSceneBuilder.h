#pragma once

struct AppContext;
namespace eng {
class GameObject;
}

// The game's main scene, as an engine editor would have authored it: managers, cameras, the level
// HUD, every screen, the curtain, the preloader and the launch splash that loads it all.
class MainSceneBuilder
{
public:
    // Shows the launch splash; the splash builds the main scene one frame later.
    static void Build(const AppContext& context);
    // The main scene itself (also used by tests and benchmarks); returns its root, active.
    static eng::GameObject* BuildMainScene();
};
