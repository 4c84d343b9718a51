#pragma once

#include "retention/PushNotify.h"

#include <memory>
#include <string>
#include <vector>

// The weekly reminder plan "pushNotifiesSets": one list per day, DayList1 being the day the plan
// is handed over.
struct PushNotifiesSet {
    static constexpr const char* kResourcePath = "pushNotifiesSets";
    static constexpr int kDays = 7;

    int MinMinutesToPushNotify = 10; // a reminder closer than this is not sent
    std::vector<PushNotify> DayList1, DayList2, DayList3, DayList4, DayList5, DayList6, DayList7;

    // Day index 0..6; an empty list for any other index.
    const std::vector<PushNotify>& DayList(int dayIndex) const;

    // The plan from the built-in resources; an empty plan (logged) when it is missing or damaged.
    static PushNotifiesSet Load();
    static std::shared_ptr<PushNotifiesSet> CreateFromJSON(const std::string& text);
};
