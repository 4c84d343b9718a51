/*
 * Runs the daily hint from one saved local date. Init, and each later return of focus, leads to
 * CheckDailyHint, which starts GiveHintProcess once that date is old enough; the task waits for
 * the popup to close, then adds the booster and writes a new date. InitPush reads the same date to
 * place the reminder when the app loses focus or quits.
 */
#include "retention/DailyHintManager.h"

#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "retention/PushNotifyManager.h"
#include "ui/UIManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "engine/objects/SingleInstance.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tasks/Completion.h"

DailyHintManager* DailyHintManager::s_instance = nullptr;

namespace {
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { DailyHintManager::s_instance = nullptr; });
    return true;
}();

std::optional<eng::DateTime> savedHintDate()
{
    return eng::DateTime::ParseTicks(eng::PlayerPrefs::GetString(DailyHintManager::SAVEDATA_GET_HINT_DATE));
}
} // namespace

DailyHintManager::DailyHintManager()
{
    eng::SingleInstance<DailyHintManager>::Take(s_instance, this);
}

DailyHintManager::DailyHintManager(const DailyHintManager& other) : eng::Component(other)
{
    eng::SingleInstance<DailyHintManager>::Take(s_instance, this);
}

DailyHintManager::~DailyHintManager()
{
    eng::SingleInstance<DailyHintManager>::Release(s_instance, this);
}

// With the feature off this leaves mInited untouched, so a return of focus does not start a check
// either.
void DailyHintManager::Init()
{
    if (!GlobalGameData::FreeHintEveryDay() || !s_instance)
        return;
    s_instance->CheckDailyHint();
}

void DailyHintManager::CheckDailyHint()
{
    mInited = true;
    const eng::DateTime now = eng::Clock::LocalNow();
    std::optional<eng::DateTime> last = savedHintDate();
    if (!last) {
        // A missing or unreadable date starts the clock now: the first hint comes a day later.
        last = now.AddSeconds(-1);
        eng::PlayerPrefs::SetString(SAVEDATA_GET_HINT_DATE, last->ToTicksString());
        eng::PlayerPrefs::Save();
    }
    // Focus can come back while the popup is still open; the saved date is then still the old one,
    // so without this flag a second popup would start.
    if (mNowGiveProcess)
        return;
    if (eng::DateTime::TotalSecondsBetween(*last, now) >= kHintIntervalHours * 3600.0)
        StartTask(GiveHintProcess());
}

// The new date is written only after the popup closes, so if the app ends while it is open, the
// hint is still due at the next check.
eng::Task DailyHintManager::GiveHintProcess()
{
    mNowGiveProcess = true;
    eng::Completion<> closed;
    UIManager::ShowDailyHintScreen(closed.Callback());
    // Polled with a plain wait: a capturing lambda inside a co_await is destroyed twice by GCC 12.
    co_await closed;
    GiveFreeHint();
    mNowGiveProcess = false;
}

void DailyHintManager::GiveFreeHint()
{
    GlobalGameData::IncreaseBoosterHint();
    eng::PlayerPrefs::SetString(SAVEDATA_GET_HINT_DATE, eng::Clock::LocalNow().ToTicksString());
    eng::PlayerPrefs::Save();
    eng::Log::Info("[DailyHintManager::GiveFreeHint] a free hint was given");
}

void DailyHintManager::InitPush()
{
    const std::optional<eng::DateTime> last = savedHintDate();
    if (!last)
        return;
    // A hint taken at 15:00 gives a reminder at 15:00 the next day; a moment already past is not
    // scheduled.
    const eng::DateTime due = last->AddHours(kHintIntervalHours);
    if (due < eng::Clock::LocalNow())
        return;
    PushNotifyManager::SchedulePush(LocalizationManager::GetLocaByKey("key_dailyhintpush_title"),
                                    LocalizationManager::GetLocaByKey("key_dailyhintpush_descr"), due);
}

void DailyHintManager::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus) {
        if (mInited)
            CheckDailyHint();
        return;
    }
    InitPush();
}

void DailyHintManager::OnApplicationQuit()
{
    // An app without focus has already run InitPush on losing it.
    if (eng::Application::isFocused())
        InitPush();
}
