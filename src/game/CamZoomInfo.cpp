/*
 * Shows the camera zoom as a percentage, refreshed at Start and on each camera change. At zoom 1,
 * or without a camera, the label's object is switched off.
 */
#include "game/CamZoomInfo.h"

#include "game/HOGameCam.h"

#include "engine/core/Format.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/TextLabel.h"

void CamZoomInfo::Start()
{
    refresh();
}

void CamZoomInfo::OnEnable()
{
    // Removing first keeps a repeated enable from subscribing twice.
    HOGameCam::OnCamPosChangedEvent.Remove(this);
    HOGameCam::OnCamPosChangedEvent.Add(this, [this] { refresh(); });
}

void CamZoomInfo::OnDisable()
{
    // Kept subscribed while hidden, so the label comes back when the player zooms in again.
}

void CamZoomInfo::OnDestroy()
{
    HOGameCam::OnCamPosChangedEvent.Remove(this);
}

void CamZoomInfo::refresh()
{
    eng::TextLabel* label = zoomText.Get();
    if (!label)
        return;
    const HOGameCam* cam = HOGameCam::Instance;
    const float zoom = cam ? cam->ZoomAndPos().z : 1.0f;
    if (!cam || zoom == 1.0f) {
        label->gameObject()->SetActive(false);
        return;
    }
    label->gameObject()->SetActive(true);
    // The cast drops the fraction: a zoom of 1.256 shows as 125%.
    label->SetText(eng::Format("{0}%", static_cast<int>(zoom * 100.0f)));
}
