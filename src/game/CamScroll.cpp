/*
 * Fits a scroll thumb to the camera by setting the insets of its rect from zoom and position.
 * Awake stores the track size and subscribes; refresh() then runs at Start and on each camera
 * change. The subscription lasts until OnDestroy, so a thumb that refresh() has switched off can
 * be switched on again by a later change.
 */
#include "game/CamScroll.h"

#include "game/HOGameCam.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"

void CamScroll::Awake()
{
    if (!mRT)
        mRT = GetComponent<eng::RectTransform>();
    if (eng::RectTransform* rt = mRT.Get()) {
        const eng::Rect r = rt->rect();
        defSize = curScrollType == ScrollType::Horizontal ? r.width + r.x : r.height + r.y;
    }
    HOGameCam::OnCamPosChangedEvent.Remove(this);
    HOGameCam::OnCamPosChangedEvent.Add(this, [this] { refresh(); });
}

void CamScroll::Start()
{
    refresh();
}

void CamScroll::OnDestroy()
{
    HOGameCam::OnCamPosChangedEvent.Remove(this);
}

void CamScroll::refresh()
{
    eng::RectTransform* rt = mRT.Get();
    if (!rt)
        return;
    eng::GameObject* shown = gameObject();
    const HOGameCam* cam = HOGameCam::Instance;
    const eng::Vector3 zp = cam ? cam->ZoomAndPos() : eng::Vector3(0, 0, 1);
    if (!cam || zp.z == 1.0f) {
        shown->SetActive(false);
        return;
    }
    shown->SetActive(true);
    // The part of the track the thumb leaves free. With defSize 200, zoom 2 and position 0.25 it
    // is 100, split into offsets of 25 at the near end and -75 at the far end.
    const float travel = defSize * (1.0f - 1.0f / zp.z);
    eng::RectTransform* target = rt;
    eng::Vector2 mn = target->offsetMin();
    eng::Vector2 mx = target->offsetMax();
    if (curScrollType == ScrollType::Horizontal) {
        mn.x = zp.x * travel;
        mx.x = -(1.0f - zp.x) * travel;
    } else {
        mn.y = zp.y * travel;
        mx.y = -(1.0f - zp.y) * travel;
    }
    target->SetOffsetMin(mn);
    target->SetOffsetMax(mx);
}
