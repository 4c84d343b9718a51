#pragma once

#include "analytics/gameevents/IGameEventsAnalytics.h"

#include "engine/objects/Component.h"
#include "engine/sdk/appmetrics/AppMetricsTypes.h"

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
    // The SDK's form of parameters. A single-precision value goes over as the decimal it was
    // written as (0.99f as 0.99, not 0.9900000095367432).
    static eng::AppMetricsParams ToSdkParams(const EventParams& parameters);

private:
    void sendEvent(GameEventsNames eventName, const EventParams& parameters, const EventParams& additionalParameters);
};
