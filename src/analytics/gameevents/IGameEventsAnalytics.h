/*
 * The interface between the event queue and its destinations; an event's own parameters stay apart
 * from the additional ones.
 */
#pragma once

#include "analytics/gameevents/EventValue.h"
#include "analytics/gameevents/GameEventsNames.h"

// A destination of delivered game events.
class IGameEventsAnalytics
{
public:
    virtual ~IGameEventsAnalytics() = default;
    virtual void SendEvent(GameEventsNames eventName, const EventParams& parameters,
                           const EventParams& additionalParameters) = 0;
};
