#include "game/HOGameBackground.h"

void HOGameBackground::OnPointerDown(const eng::PointerEventData&)
{
}

void HOGameBackground::OnPointerUp(const eng::PointerEventData&)
{
    OnPointerDownEvent.Invoke();
}
