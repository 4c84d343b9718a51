#pragma once

#include "retention/IPushNotifyCenter.h"
#include "retention/NotifyToSend.h"
#include "retention/PushNotifiesSet.h"
#include "retention/SavedNotify.h"

#include "engine/core/DateTime.h"
#include "engine/objects/Component.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Local reminders: the weekly plan is handed to the notification center whenever the app loses
// focus and everything is cancelled when it comes back, so reminders exist only while the player
// is away. The fire times of the last plan are saved and rolled forward a week at a time, which
// keeps the plan's weekly rhythm across sessions.
class PushNotifyManager : public eng::Component
{
public:
    static constexpr const char* SAVE_DATA_SCHEDULED_DATES = "savedata_scheduled_dates";
    static constexpr const char* kLastUnfocusedKey = "quillmoss_tilelace_last_unfocused_date";
    static constexpr const char* kCenterObjectName = "PushNotifyCenter_Android";
    static constexpr int kCustomIdRange = 100500;
    // A saved schedule longer than this is not ours.
    static constexpr size_t kMaxSavedTextLength = 64UL * 1024;

    static PushNotifyManager* s_instance;

    PushNotifiesSet mPushNotifiesSet;
    IPushNotifyCenter* curNotifyCenter = nullptr;
    bool mNotifyCenterInited = false;
    bool mUnfocusedByAd = false;

    PushNotifyManager();
    PushNotifyManager(const PushNotifyManager& other);
    ~PushNotifyManager() override;

    // A one-off reminder with final (localized) texts at a local time; nothing when the center is
    // not ready.
    static void SchedulePush(const std::string& title, const std::string& descr, eng::DateTime fireDT);
    static void RequestPushPermission(std::function<void(bool)> complete);
    void InitializeManager(std::function<void()> complete);

    // The plan to hand over at localNow, from the saved schedule text when it still has a reminder
    // ahead, else fresh from today.
    static std::vector<NotifyToSend> BuildNotifiesList(const PushNotifiesSet& set,
                                                       const std::optional<std::string>& savedText,
                                                       eng::DateTime localNow);
    static std::vector<NotifyToSend> CreateFreshList(const PushNotifiesSet& set, eng::DateTime localNow);

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    eng::Task initTask(std::function<void()> complete);
    void onFocusLost();
    void sendNotifies();
    bool sendNotify(const NotifyToSend& notify, eng::DateTime localNow);

    bool mInitStarted = false;
};
