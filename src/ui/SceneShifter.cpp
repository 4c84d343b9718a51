/*
 * Finds the offset that centres the picture between the two bars and applies it together with the
 * camera size; an unset panel counts as 0.
 */
#include "ui/SceneShifter.h"

#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

float SceneShifter::SceneShiftY() const
{
    const float bottom = (bottomPanelRT ? bottomPanelRT->rect().height : 0.0f) +
                         (parentBottomPanelRT ? parentBottomPanelRT->anchoredPosition().y : 0.0f);
    const float top = (topPanelRT ? topPanelRT->rect().height : 0.0f) -
                      (parentTopPanelRT ? parentTopPanelRT->anchoredPosition().y : 0.0f);
    // A bottom bar of 200 and a top bar of 100 move the picture up by 50.
    return (bottom - top) * 0.5f;
}

void SceneShifter::InitSceneSizesAndPos(eng::Vector2 sceneSizes, eng::Transform* sceneTr, eng::Camera* cam)
{
    // The orthographic size is half the visible height, so a scene 20 high needs 10.
    if (cam)
        cam->orthographicSize = sceneSizes.y * 0.5f;
    if (sceneTr)
        sceneTr->SetPosition({0.0f, SceneShiftY(), 0.0f});
}
