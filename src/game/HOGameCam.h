#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <functional>

namespace eng {
class Camera;
}

// The gameplay camera's controller: one finger pans, two fingers pinch-zoom, the view stays inside
// the picture, and three scripted moves (zoom out, zoom out and move, jump to the left edge).
// Sizes are orthographic half-heights in scene units; smaller is closer.
class HOGameCam : public eng::Component
{
public:
    static constexpr float kPinchUnitsPerPixel = 0.7f;
    static constexpr float kPanUnitsPerPixel = 0.9f;
    static constexpr float kPanDeadZone = 15.0f;

    static HOGameCam* Instance;
    static eng::Event<> OnCamPosChangedEvent;

    eng::Event<> OnStartMoveEvent;
    eng::Event<> OnEndMoveEvent;
    bool isDown = false;
    int32_t moveCnt = 0;
    float lastClickPosX = 0.0f;
    float lastClickPosY = 0.0f;
    eng::Ref<eng::Camera> _cam;
    float cameraFullViewSize = 384.0f;
    float cameraDefSize = 384.0f;
    float cameraMinSize = 240.0f;
    float cameraCenterX = 512.0f;
    float cameraCenterY = 384.0f;
    float yAdd = 0.0f;
    eng::Vector3 newCamPos;
    float newSize = 384.0f;
    float prevDist = 0.0f;
    bool mNowZoom = false;
    bool dontProcessInput = false;
    eng::Vector2 downPos;
    std::function<void()> zoomOutCallback;
    bool nowInZoomOutProcess = false;
    eng::Sequence zoomAndMoveSeq;

    bool IsMoving() const { return moveCnt > 0; }
    bool NowInZoom() const { return mNowZoom; }
    float CurZoom() const;
    float camMinX() const;
    float camMaxX() const;
    float camMinY() const;
    float camMaxY() const;
    eng::Vector3 ZoomAndPos() const;

    void ZoomOut(std::function<void()> callback);
    void ZoomOutAndMoveToPos(eng::Vector3 newLocalCamPos, float dur, std::function<void()> complete);
    void SetLeftPos();
    void DontProcessInput(bool _dontProcessInput) { dontProcessInput = _dontProcessInput; }
    void Kill();

    // Keeps newCamPos inside the limits for newSize (x before y; the lower limit wins when they cross).
    void ClampNewPos();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void trackTouches();
    void updateView();
    void playMove(eng::Vector3 target, float dur, eng::Ease ease);
    void applyView();
};
