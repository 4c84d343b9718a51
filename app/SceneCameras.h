#pragma once

namespace eng {
class Camera;
class Canvas;
class GameObject;
} // namespace eng

// The two cameras of a scene with a level in it: the main one sees the canvas space and draws no
// sprites; the gameplay one shows the picture over the whole screen, under the HUD, and is the
// camera taps on the picture go through.
struct SceneCameras
{
    eng::Camera* main = nullptr;
    eng::Camera* gameplay = nullptr;

    static SceneCameras Build(eng::GameObject* root);
    // Keeps the main camera on the canvas, whose height changes with the screen's shape.
    static void FollowCanvas(eng::Camera* camera, const eng::Canvas* canvas);
};
