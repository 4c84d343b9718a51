/*
 * Plays the click on pointer down, before the press is released.
 */
#include "ui/SoundClickOnBtn.h"

#include "ui/SoundsController.h"

void SoundClickOnBtn::OnPointerDown(const eng::PointerEventData&)
{
    SoundsController::PlaySound(SoundsController::SoundTypes::Click);
}
