#pragma once

#include "engine/input/PointerHandlers.h"
#include "engine/objects/Component.h"

// Plays the click sound when its button is pressed.
class SoundClickOnBtn : public eng::Component, public eng::IPointerDownHandler
{
public:
    void OnPointerDown(const eng::PointerEventData& data) override;
};
