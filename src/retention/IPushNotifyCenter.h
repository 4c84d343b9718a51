#pragma once

#include "engine/core/DateTime.h"

#include <functional>
#include <string>

// The platform's local notifications as the reminder manager uses them.
class IPushNotifyCenter
{
public:
    virtual ~IPushNotifyCenter() = default;
    virtual void Init(std::function<void(bool)> complete) = 0;
    virtual void ScheduleTest() = 0;
    // fireTime is local time; id travels as the notification's intent data.
    virtual void SendNotify(const std::string& title, const std::string& descr, const std::string& id,
                            eng::DateTime fireTime) = 0;
    virtual void CancelAllNotify() = 0;
    virtual void RequestAuthorization(std::function<void(bool)> complete) = 0;
};
