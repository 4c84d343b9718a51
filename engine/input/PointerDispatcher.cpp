/*
 * Turns the frame's touches into pointer down, drag, up and click calls on game objects. Dispatch
 * picks a target when a finger goes down, asking the UI raycast first and the world's colliders
 * second, and stores it by finger id. Later phases of that finger go to the stored target,
 * wherever the finger has moved. Targets and cameras are kept as Ref handles, because handlers may
 * destroy objects between phases. Input::BeginFrame has to run before Dispatch, which reads the
 * touches it built.
 */
#include "engine/input/PointerDispatcher.h"

#include <map>

#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/input/PointerHandlers.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"

namespace eng {

namespace {

// What was decided when the finger went down, reused by its later phases. The camera stays null
// for a press on the UI.
struct Press {
    Ref<GameObject> target;
    Vector2 pressPosition;
    bool onUI = false;
    Ref<Camera> camera;
};

struct State {
    PointerDispatcher::UiRaycast ui;
    Ref<Camera> worldCamera;
    std::map<int, Press> presses;
};

State& S()
{
    static State s;
    return s;
}

const bool s_registered = StaticState::Register([] { PointerDispatcher::Reset(); });

template <typename Handler>
bool HasHandler(const GameObject* go)
{
    return go && go->GetComponent<Handler>() != nullptr;
}

bool HasAnyHandler(const GameObject* go)
{
    return HasHandler<IPointerDownHandler>(go) || HasHandler<IPointerUpHandler>(go) ||
           HasHandler<IPointerClickHandler>(go) || HasHandler<IDragHandler>(go);
}

// The UI object that handles a hit: the hit graphic's object or the nearest parent with a handler.
GameObject* UiHandlerFor(GameObject* hit)
{
    // The climb starts at the hit object itself, so a label without handlers inside a button
    // resolves to the button. Null means that nothing up to the root handles pointers.
    for (GameObject* go = hit; go; go = go->parent())
        if (HasAnyHandler(go)) return go;
    return nullptr;
}

template <typename Handler, typename Fn>
void Send(GameObject* go, Fn&& fn)
{
    if (!go) return;
    Ref<GameObject> alive(go);
    for (Handler* h : go->GetComponents<Handler>()) {
        // A handler may destroy its object; later handlers of a dead object get nothing.
        if (!alive) return;
        fn(h);
    }
}

}  // namespace

void PointerDispatcher::SetUiRaycast(UiRaycast raycast) { S().ui = std::move(raycast); }
void PointerDispatcher::SetWorldCamera(Camera* camera) { S().worldCamera = camera; }
Camera* PointerDispatcher::worldCamera() { return S().worldCamera.Get(); }

Camera* PointerDispatcher::CameraAt(Vector2 screen)
{
    // A world camera that was set rules out the others: while it is disabled the answer is null,
    // not a camera from the list.
    if (Camera* c = S().worldCamera.Get()) return c->isActiveAndEnabled() ? c : nullptr;
    std::vector<Camera*> cams = Camera::allCameras();
    // Walked backwards, so where viewports overlap the last camera in the list wins. One with an
    // empty culling mask is passed over.
    for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
        Camera* c = *it;
        if (c->cullingMask != 0 && c->pixelRect().Contains(screen)) return c;
    }
    return nullptr;
}

GameObject* PointerDispatcher::WorldHit(Vector2 screen, Camera** cameraOut)
{
    Camera* cam = CameraAt(screen);
    // Reported even when no collider is hit, because Dispatch keeps the camera to work out world
    // positions for the rest of the press.
    if (cameraOut) *cameraOut = cam;
    // The viewport is tested here too, since CameraAt returns a set world camera without looking
    // at the point.
    if ((cam == nullptr) || !cam->pixelRect().Contains(screen))
        return nullptr;
    const Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    PolygonCollider2D* c = Physics2D::FrontmostAt({world.x, world.y});
    return c ? c->gameObject() : nullptr;
}

bool PointerDispatcher::IsPressOnUI(int fingerId)
{
    auto it = S().presses.find(fingerId);
    return it != S().presses.end() && it->second.onUI;
}

bool PointerDispatcher::IsPressed(int fingerId) { return S().presses.count(fingerId) != 0; }

void PointerDispatcher::Dispatch()
{
    State& s = S();
    for (const Touch& t : Input::touches()) {
        PointerEventData data;
        data.pointerId = t.fingerId;
        data.position = t.position;
        data.delta = t.deltaPosition;

        if (t.phase == TouchPhase::Began) {
            Press press;
            press.pressPosition = t.position;
            GameObject* uiHit = s.ui ? s.ui(t.position) : nullptr;
            // A UI hit blocks the world behind it even when no parent has a handler: the press is
            // then stored as on the UI with a null target.
            if (uiHit) {
                press.onUI = true;
                press.target = UiHandlerFor(uiHit);
                data.currentObject = uiHit;
            } else {
                Camera* cam = nullptr;
                GameObject* hit = WorldHit(t.position, &cam);
                press.camera = cam;
                press.target = hit;
                data.currentObject = hit;
                if (cam) data.worldPosition = cam->ScreenToWorldPoint({t.position.x, t.position.y, 0});
            }
            data.pressPosition = t.position;
            data.onUI = press.onUI;
            data.pressCamera = press.camera.Get();
            data.pressObject = press.target.Get();
            // Stored before the handlers run, so IsPressed and IsPressOnUI already answer for this
            // finger inside OnPointerDown.
            s.presses[t.fingerId] = press;
            Send<IPointerDownHandler>(data.pressObject, [&](IPointerDownHandler* h) { h->OnPointerDown(data); });
            continue;
        }

        auto it = s.presses.find(t.fingerId);
        // A finger without a stored press, such as one still down after a Reset, is ignored until
        // it goes down again.
        if (it == s.presses.end()) continue;
        Press& press = it->second;
        GameObject* target = press.target.Get();
        data.pressPosition = press.pressPosition;
        data.onUI = press.onUI;
        data.pressCamera = press.camera.Get();
        data.pressObject = target;
        if (Camera* cam = press.camera.Get())
            data.worldPosition = cam->ScreenToWorldPoint({t.position.x, t.position.y, 0});

        if (t.phase == TouchPhase::Moved) {
            Send<IDragHandler>(target, [&](IDragHandler* h) { h->OnDrag(data); });
            continue;
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            GameObject* over = nullptr;
            if (press.onUI) {
                GameObject* hit = s.ui ? s.ui(t.position) : nullptr;
                over = hit;
                // Released over the pressed control (or a part of it): a click.
                for (GameObject* go = hit; go; go = go->parent())
                    if (go == target) {
                        // Replacing the hit part with the target lets the click test below
                        // succeed: pressed on a button's icon and released on its label, both
                        // count as the button.
                        over = target;
                        break;
                    }
            } else {
                over = WorldHit(t.position);
            }
            data.currentObject = over;
            // Erased before the handlers run, so IsPressed is already false inside OnPointerUp.
            // The press reference is dead from here on; target and data carry what is still
            // needed.
            s.presses.erase(it);
            // The release handlers may destroy the target at once: only the handle tells whether it is still there.
            const Ref<GameObject> pressed(target);
            Send<IPointerUpHandler>(target, [&](IPointerUpHandler* h) { h->OnPointerUp(data); });
            // A cancelled touch gets its up call but no click. Testing the handle first also rules
            // out a press and release over nothing, where over and target are both null and so
            // equal.
            if (t.phase == TouchPhase::Ended && pressed && over == target && pressed->IsAlive())
                Send<IPointerClickHandler>(pressed.Get(), [&](IPointerClickHandler* h) { h->OnPointerClick(data); });
        }
    }
}

void PointerDispatcher::Reset()
{
    // Fingers still down are forgotten without an up call to their targets.
    S().presses.clear();
    S().worldCamera = nullptr;
    // The UI raycast stays: it is installed once by the UI layer, not per scene.
}

}  // namespace eng
