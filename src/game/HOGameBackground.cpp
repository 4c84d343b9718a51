#include "game/HOGameBackground.h"

#include "game/HOGameCam.h"

void HOGameBackground::OnPointerDown(const eng::PointerEventData&)
{
}

void HOGameBackground::OnPointerUp(const eng::PointerEventData& eventData)
{
    // A finger that travelled was panning the picture, however few frames the drag took.
    if (eng::Vector2::Distance(eventData.position, eventData.pressPosition) >= HOGameCam::kPanDeadZone)
        return;
    OnPointerDownEvent.Invoke();
}
