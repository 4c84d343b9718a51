#pragma once

#include "analytics/gameevents/EventValue.h"
#include "analytics/gameevents/GameEventsNames.h"

#include <string>

// One queued game event. Keys and string values are lower-cased when the record is made
// (the receipt keys keep their values' case); the common parameters likewise when attached.
class EventData
{
public:
    GameEventsNames EventName = GameEventsNames::video_ads_available;
    EventParams Parameters;
    EventParams AdditionalParams;

    EventData() = default;
    EventData(GameEventsNames eventName, const EventParams& parameters);

    void AddAdditionalParams(const EventParams& parameters);
    std::string GetJson() const;
};
