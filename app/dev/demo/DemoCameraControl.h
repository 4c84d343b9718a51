#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/render/Rect.h"

namespace eng {
class Camera;
}

// Pans the demo camera with one finger and zooms it with two, keeping the view on the picture.
class DemoCameraControl : public eng::Component {
public:
    eng::Rect pictureBounds{0, 0, 2048, 1536};
    float minSize = 200.0f;
    float maxSize = 768.0f;

    // 0 = zoomed out fully, 1 = zoomed in fully.
    float zoom01() const;
    void SetZoom01(float zoom);
    eng::Event<float>& onZoomChanged() { return mOnZoomChanged; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetSize(float size, eng::Vector2 keepScreenPoint);
    void Clamp();

    eng::Camera* mCamera = nullptr;
    float mLastPinchDistance = 0.0f;
    eng::Event<float> mOnZoomChanged;
};
