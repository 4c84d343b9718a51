/*
 * Creates the two cameras of a level scene and keeps the main one fitted to its canvas.
 */
#include "SceneCameras.h"

#include "engine/input/PointerDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

using namespace eng;

SceneCameras SceneCameras::Build(GameObject* root)
{
    SceneCameras cameras;
    GameObject* mainCamGo = GameObject::Create("Main Camera", root);
    cameras.main = mainCamGo->AddComponent<Camera>();
    cameras.main->depth = -1;
    // An empty mask: this camera draws no sprites and provides the background colour.
    cameras.main->cullingMask = 0;
    // Half the visible height, so with the centre at y = 960 the view spans 0 to 1920.
    cameras.main->orthographicSize = 960;
    cameras.main->backgroundColor = Color(0.08f, 0.06f, 0.08f);
    mainCamGo->transform()->SetPosition({540, 960, -10});
    cameras.main->SetAsMain();

    GameObject* gameCamGo = GameObject::Create("Gameplay Camera", root);
    cameras.gameplay = gameCamGo->AddComponent<Camera>();
    cameras.gameplay->orthographicSize = 768;
    // Clearing here would wipe out the background already drawn.
    cameras.gameplay->clearFlags = CameraClearFlags::Nothing;
    gameCamGo->transform()->SetPosition({1024, 768, -10});
    PointerDispatcher::SetWorldCamera(cameras.gameplay);
    return cameras;
}

void SceneCameras::FollowCanvas(Camera* camera, const Canvas* canvas)
{
    if (!canvas || !camera)
        return;
    const Vector2 size = canvas->size();
    // A canvas 2400 high gives size 1200 and centre y 1200, so its lower left corner stays at the
    // origin.
    camera->orthographicSize = size.y * 0.5f;
    camera->transform()->SetPosition({size.x * 0.5f, size.y * 0.5f, -10});
}
