#pragma once

#include "retention/IPushNotifyCenter.h"

#include "engine/objects/Component.h"

#include <string>

// The adapter over the device's local notifications module: one channel, the game's icons, the
// reminder's id as intent data.
class PushNotifyCenterAndroid : public eng::Component, public IPushNotifyCenter
{
public:
    static constexpr const char* LARGE_ICON = "icon_0";
    static constexpr const char* SMALL_ICON = "icon_1";
    static constexpr const char* kChannelId = "quillmoss_channel_0";
    static constexpr const char* kChannelName = "Quillmoss Channel 0";
    static constexpr const char* kChannelDescription = "Generic notifications";
    static constexpr int kImportanceHigh = 4;

    void Init(std::function<void(bool)> complete) override;
    void ScheduleTest() override;
    void SendNotify(const std::string& title, const std::string& descr, const std::string& id,
                    eng::DateTime fireTime) override;
    void CancelAllNotify() override;
    void RequestAuthorization(std::function<void(bool)> complete) override;

    // The id of the notification that opened the app, or empty.
    static std::string GetOpenedPushData();

protected:
    void Update() override;
    void OnDestroy() override;
};
