/*
 * Turns touches into panning and zooming of the camera on the same object. A pinch and SetZoom01()
 * both go through SetSize(), which holds one screen point still, then Clamp() pulls the view back
 * onto the picture. mLastPinchDistance carries the finger gap from frame to frame and is zero
 * while no pinch runs.
 */
#include "DemoCameraControl.h"

#include <algorithm>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"

using eng::Vector2;

void DemoCameraControl::Awake() { mCamera = GetComponent<eng::Camera>(); }

float DemoCameraControl::zoom01() const
{
    // The limits are passed in reverse because a smaller orthographic size means a closer view:
    // with the default limits, 484 gives 0.5.
    return mCamera ? eng::Mathf::InverseLerp(maxSize, minSize, mCamera->orthographicSize) : 0.0f;
}

void DemoCameraControl::SetZoom01(float zoom)
{
    if (!mCamera) return;
    const eng::Rect px = mCamera->pixelRect();
    SetSize(eng::Mathf::Lerp(maxSize, minSize, zoom), px.center());
}

// Callers must have checked mCamera. The world point under keep is read before and after the
// resize, and the camera moves by the difference; Clamp() can still shift it near the edges.
// Listeners hear only real changes, so pinching at a limit is silent.
void DemoCameraControl::SetSize(float size, Vector2 keep)
{
    const eng::Vector3 before = mCamera->ScreenToWorldPoint({keep.x, keep.y, 0});
    const float old = mCamera->orthographicSize;
    mCamera->orthographicSize = std::clamp(size, minSize, maxSize);
    const eng::Vector3 after = mCamera->ScreenToWorldPoint({keep.x, keep.y, 0});
    transform()->SetPosition(transform()->position() + (before - after));
    Clamp();
    if (old != mCamera->orthographicSize) mOnZoomChanged.Invoke(zoom01());
}

void DemoCameraControl::Clamp()
{
    const float halfH = mCamera->orthographicSize;
    const float halfW = halfH * mCamera->aspect();
    eng::Vector3 p = transform()->position();
    // When the view is larger than the picture the limits cross, and the axis is centred, since
    // std::clamp needs lo <= hi. At size 768 and aspect 1.5, x has limits 1152 and 896 and settles
    // at 1024.
    auto clampAxis = [](float v, float lo, float hi) { return lo > hi ? (lo + hi) * 0.5f : std::clamp(v, lo, hi); };
    p.x = clampAxis(p.x, pictureBounds.xMin() + halfW, pictureBounds.xMax() - halfW);
    p.y = clampAxis(p.y, pictureBounds.yMin() + halfH, pictureBounds.yMax() - halfH);
    transform()->SetPosition(p);
}

void DemoCameraControl::Update()
{
    if (!mCamera) return;
    std::vector<eng::Touch> fingers;
    for (const eng::Touch& t : eng::Input::touches()) {
        if (eng::PointerDispatcher::IsPressOnUI(t.fingerId)) continue;
        if (t.phase == eng::TouchPhase::Began && !mCamera->pixelRect().Contains(t.position)) continue;
        if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) continue;
        fingers.push_back(t);
    }
    if (fingers.size() >= 2) {
        const float d = Vector2::Distance(fingers[0].position, fingers[1].position);
        // When a finger has just landed, the stored gap belongs to another pair or to none, so
        // this frame only records the new one.
        const bool fresh = fingers[0].phase == eng::TouchPhase::Began || fingers[1].phase == eng::TouchPhase::Began;
        if (!fresh && mLastPinchDistance > 1.0f && d > 1.0f) {
            const Vector2 mid = (fingers[0].position + fingers[1].position) * 0.5f;
            // A gap growing from 100 to 200 pixels halves the size, zooming in around the
            // midpoint.
            SetSize(mCamera->orthographicSize * mLastPinchDistance / d, mid);
        }
        mLastPinchDistance = d;
        return;
    }
    mLastPinchDistance = 0.0f;
    if (fingers.size() == 1 && fingers[0].phase == eng::TouchPhase::Moved) {
        const eng::Rect px = mCamera->pixelRect();
        // The orthographic size is half the view's height, so 768 on 1536 pixels is one unit per
        // pixel. The camera moves against the finger, and the picture follows it.
        const float unitsPerPixel = 2.0f * mCamera->orthographicSize / px.height;
        const Vector2 d = fingers[0].deltaPosition * unitsPerPixel;
        transform()->SetPosition(transform()->position() - eng::Vector3{d.x, d.y, 0});
        Clamp();
    }
}
