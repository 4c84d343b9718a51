#pragma once

#include "analytics/gameevents/IGameEventsAnalytics.h"

#include "engine/objects/Component.h"

// The app-metrics sink of the game events: forwards every event but the device-only ones,
// with the common parameters merged in, reports revenue on its own, and flushes the SDK's buffer
// after the most important events.
class AppMetricsManager : public eng::Component, public IGameEventsAnalytics
{
public:
    void SendEvent(GameEventsNames eventName, const EventParams& parameters,
                   const EventParams& additionalParameters) override;

    // The event's own parameters first; a common parameter only where the event has no such key.
    static EventParams Merge(const EventParams& parameters, const EventParams& additionalParameters);
    static bool IsForwarded(GameEventsNames eventName);
    static bool FlushesBuffer(GameEventsNames eventName);

private:
    void sendEvent(GameEventsNames eventName, const EventParams& parameters, const EventParams& additionalParameters);
};
