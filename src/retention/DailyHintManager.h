#pragma once

#include "engine/objects/Component.h"
#include "engine/tasks/Task.h"

// One free hint booster a day: at start-up and at every return to the app, when 24 hours have
// passed since the last one, a popup announces it and the hint is given when it closes. A reminder
// for the next one is scheduled when the app loses focus.
class DailyHintManager : public eng::Component
{
public:
    static constexpr const char* SAVEDATA_GET_HINT_DATE = "savedata_dailyhint_get_hint_date";
    static constexpr double kHintIntervalHours = 24.0;

    static DailyHintManager* s_instance;

    bool mNowGiveProcess = false;
    bool mInited = false;

    DailyHintManager();
    DailyHintManager(const DailyHintManager& other);
    ~DailyHintManager() override;

    // Starts the daily check once player state is loaded (only with the daily hint switched on).
    static void Init();
    void CheckDailyHint();
    eng::Task GiveHintProcess();
    void GiveFreeHint();
    void InitPush();

protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
};
