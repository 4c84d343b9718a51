#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class Camera;
class CanvasScaler;
class RectTransform;
class Transform;
} // namespace eng

// Places the level picture between the HUD's top and bottom bars and sizes the gameplay camera
// to show its whole height.
class SceneShifter : public eng::Component
{
public:
    eng::Ref<eng::RectTransform> bottomPanelRT;
    eng::Ref<eng::RectTransform> parentBottomPanelRT;
    eng::Ref<eng::RectTransform> topPanelRT;
    eng::Ref<eng::RectTransform> parentTopPanelRT;
    eng::Ref<eng::CanvasScaler> rootCanvasScaler;

    void InitSceneSizesAndPos(eng::Vector2 sceneSizes, eng::Transform* sceneTr, eng::Camera* cam);
    // The picture's vertical offset, canvas units as they are.
    float SceneShiftY() const;
};
