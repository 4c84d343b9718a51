/*
 * Turns touches into pan and zoom of an orthographic camera and plays the scripted camera moves.
 * Update first settles the state of the press and then moves the view. Touches and scripted moves
 * both work on the targets newSize and newCamPos, which ClampNewPos keeps in the picture before
 * they reach the camera. A scripted move blocks touch handling until it ends or is killed. Start
 * has to run first, because the limits are computed from the size and position it reads.
 */
#include "game/HOGameCam.h"

#include "game/HOGameSceneManager.h"
#include "tools/ZephTools.h"

#include "engine/core/Mathf.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

#include <cmath>

HOGameCam* HOGameCam::Instance = nullptr;
eng::Event<> HOGameCam::OnCamPosChangedEvent;

namespace {
const bool s_registered = eng::StaticState::Register([] {
    HOGameCam::Instance = nullptr;
    HOGameCam::OnCamPosChangedEvent.Clear();
});

float orZero(float v)
{
    return std::isnan(v) ? 0.0f : v;
}
} // namespace

void HOGameCam::Start()
{
    eng::SingleInstance<HOGameCam>::Take(Instance, this);
    _cam = GetComponent<eng::Camera>();
    if (!_cam)
        return;
    cameraDefSize = _cam->orthographicSize;
    const HOGameSceneManager* scene = HOGameSceneManager::Instance();
    const float sceneWidth = scene ? static_cast<float>(scene->SceneWidth) : cameraCenterX * 2.0f;
    cameraFullViewSize = ZephTools::GetGameSizeSettingsBySceneWidth(sceneWidth).CamOrthoSize;
    cameraMinSize = cameraDefSize * 0.5f;
    newSize = cameraDefSize;
    const eng::Vector3 local = transform()->localPosition();
    cameraCenterX = local.x;
    cameraCenterY = local.y;
    yAdd = scene ? scene->transform()->position().y : 0.0f;
    newCamPos = local;
    mNowZoom = false;
}

float HOGameCam::CurZoom() const
{
    if (!_cam || _cam->orthographicSize == 0.0f)
        return 1.0f;
    return cameraDefSize / _cam->orthographicSize;
}

// At half the full-view size the view may move a quarter of the picture either way: centre 512,
// full size 384 and newSize 192 give 256 here and 768 in camMaxX. At newSize 384 both are 512, so
// there is no room to pan sideways.
float HOGameCam::camMinX() const
{
    return cameraCenterX * newSize / cameraFullViewSize;
}

float HOGameCam::camMaxX() const
{
    return 2.0f * cameraCenterX - camMinX();
}

// The room grows as k rises from 0 at the default size: with centre 384, yAdd 0 and newSize at
// half of the default, k is 0.5, so the limits are 576 here and 192 in camMinY.
float HOGameCam::camMaxY() const
{
    const float k = 1.0f - newSize / cameraDefSize;
    return cameraCenterY + (cameraCenterY + yAdd) * k;
}

float HOGameCam::camMinY() const
{
    const float k = 1.0f - newSize / cameraDefSize;
    return cameraCenterY - (cameraCenterY - yAdd) * k;
}

eng::Vector3 HOGameCam::ZoomAndPos() const
{
    // An axis with no room to pan divides 0 by 0 once the position is clamped; orZero turns that
    // NaN into 0.
    const float fx = (newCamPos.x - camMinX()) / (camMaxX() - camMinX());
    const float fy = (newCamPos.y - camMinY()) / (camMaxY() - camMinY());
    return {orZero(fx), orZero(fy), orZero(CurZoom())};
}

void HOGameCam::ClampNewPos()
{
    if (newCamPos.x > camMaxX())
        newCamPos.x = camMaxX();
    if (newCamPos.x < camMinX())
        newCamPos.x = camMinX();
    if (newCamPos.y > camMaxY())
        newCamPos.y = camMaxY();
    if (newCamPos.y < camMinY())
        newCamPos.y = camMinY();
}

void HOGameCam::Update()
{
    trackTouches();
    updateView();
}

// mNowZoom stays set until no finger is down. When a pinch drops to one finger, that finger counts
// as a fresh press at its own position, so the view does not jump.
void HOGameCam::trackTouches()
{
    if (!HOGameSceneManager::CanInput()) {
        isDown = false;
        moveCnt = 0;
        return;
    }
    const int count = eng::Input::touchCount();
    if (!isDown && count == 1) {
        const eng::Vector2 p = eng::Input::GetTouch(0).position;
        isDown = true;
        moveCnt = 0;
        downPos = p;
        lastClickPosX = p.x;
        lastClickPosY = p.y;
    } else if (isDown && count != 1) {
        isDown = false;
        moveCnt = 0;
    }
    if (mNowZoom && count == 0) {
        mNowZoom = false;
        isDown = false;
    } else if (!mNowZoom && count >= 2) {
        mNowZoom = true;
        isDown = false;
    }
}

void HOGameCam::updateView()
{
    if (nowInZoomOutProcess || !HOGameSceneManager::CanInput() || dontProcessInput || !_cam)
        return;
    const int count = eng::Input::touchCount();
    bool changed = false;

    if (count == 2) {
        const eng::Touch a = eng::Input::GetTouch(0);
        const eng::Touch b = eng::Input::GetTouch(1);
        const float d = eng::Vector2::Distance(a.position, b.position);
        // Zero marks that no pinch is running. The first two-finger frame takes its own distance
        // as the base, so delta is 0 and the zoom does not jump.
        if (prevDist == 0.0f)
            prevDist = d;
        const float delta = d - prevDist;
        prevDist = d;
        if (delta != 0.0f && (a.phase == eng::TouchPhase::Moved || b.phase == eng::TouchPhase::Moved)) {
            newSize = eng::Mathf::Clamp(newSize - kPinchUnitsPerPixel * delta, cameraMinSize, cameraDefSize);
            changed = true;
        }
    } else {
        prevDist = 0.0f;
    }

    if (isDown && count == 1) {
        const eng::Touch t = eng::Input::GetTouch(0);
        // The release carries the drag's last stretch (all of it when the drag took one frame).
        const bool moving = t.phase == eng::TouchPhase::Moved || t.phase == eng::TouchPhase::Ended;
        // lastClickPosX and lastClickPosY stand still inside the dead zone, so the first accepted
        // move covers the whole distance: a straight 20 pixel drag shifts the view 18 units at
        // once.
        if (moving && eng::Vector2::Distance(t.position, downPos) >= kPanDeadZone) {
            if (t.position.x != lastClickPosX || t.position.y != lastClickPosY) {
                newCamPos.x += (lastClickPosX - t.position.x) * kPanUnitsPerPixel;
                newCamPos.y += (lastClickPosY - t.position.y) * kPanUnitsPerPixel;
                lastClickPosX = t.position.x;
                lastClickPosY = t.position.y;
                changed = true;
            }
        }
    }

    if (changed) {
        Kill();
        ClampNewPos();
        ++moveCnt;
        applyView();
        OnCamPosChangedEvent.Invoke();
    }
}

void HOGameCam::applyView()
{
    _cam->orthographicSize = newSize;
    transform()->SetLocalPosition(newCamPos);
}

void HOGameCam::playMove(eng::Vector3 target, float dur, eng::Ease ease)
{
    Kill();
    nowInZoomOutProcess = true;
    // The targets take their end values at once and are clamped for the default size, so the tween
    // ends on a valid view while the camera is still on its way.
    newSize = cameraDefSize;
    newCamPos = target;
    ClampNewPos();
    eng::Camera* cam = _cam.Get();
    eng::Transform* tr = transform();
    zoomAndMoveSeq = eng::Sequence::Create();
    zoomAndMoveSeq.Join(eng::Tweens::To([cam] { return cam->orthographicSize; },
                                        [cam](float v) { cam->orthographicSize = v; }, newSize, dur)
                            .SetEase(ease));
    zoomAndMoveSeq.Join(eng::Tweens::LocalMove(tr, newCamPos, dur).SetEase(ease));
    zoomAndMoveSeq.OnUpdate([] { OnCamPosChangedEvent.Invoke(); });
    zoomAndMoveSeq.OnComplete([this] {
        OnCamPosChangedEvent.Invoke();
        // The callback is taken out and the flag cleared before the call, so the callback can
        // start another move without its own callback or flag being wiped.
        std::function<void()> callback = std::move(zoomOutCallback);
        zoomOutCallback = nullptr;
        nowInZoomOutProcess = false;
        if (callback)
            callback();
    });
}

void HOGameCam::ZoomOut(std::function<void()> callback)
{
    if (newSize != cameraDefSize && _cam) {
        zoomOutCallback = std::move(callback);
        playMove(newCamPos, 0.5f, eng::Ease::OutQuart);
        return;
    }
    if (callback)
        callback();
}

void HOGameCam::ZoomOutAndMoveToPos(eng::Vector3 newLocalCamPos, float dur, std::function<void()> complete)
{
    const eng::Vector3 target(newLocalCamPos.x, newLocalCamPos.y, transform()->localPosition().z);
    const bool atDefault = _cam && _cam->orthographicSize == cameraDefSize;
    if (!_cam || (atDefault && (target - newCamPos).sqrMagnitude() < 1e-10f)) {
        if (complete)
            complete();
        return;
    }
    zoomOutCallback = std::move(complete);
    playMove(target, dur, eng::Ease::OutQuad);
}

void HOGameCam::SetLeftPos()
{
    if (!_cam)
        return;
    Kill();
    newSize = cameraDefSize;
    newCamPos.x = 0.0f;
    ClampNewPos();
    applyView();
    OnCamPosChangedEvent.Invoke();
}

void HOGameCam::Kill()
{
    if (zoomAndMoveSeq.IsActive()) {
        zoomAndMoveSeq.Kill();
        nowInZoomOutProcess = false;
    }
}

void HOGameCam::OnDisable()
{
    Kill();
}

void HOGameCam::OnDestroy()
{
    // The tween's functions hold raw pointers to the camera, the transform and this object, so it
    // has to end before they go.
    Kill();
    eng::SingleInstance<HOGameCam>::Release(Instance, this);
}
