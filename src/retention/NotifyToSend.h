#pragma once

#include "retention/PushNotify.h"

#include "engine/core/DateTime.h"

// One reminder of the plan at its fire time (local).
struct NotifyToSend {
    PushNotify pushNotify;
    eng::DateTime FireTime;
    int DayNum = 0; // index of the day list, 0..6
};
