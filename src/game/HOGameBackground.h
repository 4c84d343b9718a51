#pragma once

#include "game/HOGameBaseItem.h"

#include "engine/core/Event.h"
#include "engine/input/PointerHandlers.h"

// The picture behind every item. A tap that hits no item reaches its outline; it reports the
// release (the scene manager decides from the camera whether that was a tap or the end of a pan).
class HOGameBackground : public HOGameBaseItem, public eng::IPointerDownHandler, public eng::IPointerUpHandler
{
public:
    HOGameBackground() = default;
    HOGameBackground(const HOGameBackground& other) : HOGameBaseItem(other) {}

    // Raised on release, despite its name.
    eng::Event<> OnPointerDownEvent;

    void OnPointerDown(const eng::PointerEventData& eventData) override;
    void OnPointerUp(const eng::PointerEventData& eventData) override;
};
