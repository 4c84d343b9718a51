/*
 * Hands the weekly reminder plan to the notification center when the app loses focus or quits from
 * the front, and cancels it when focus returns. Start creates the center as a child object, and
 * nothing is sent until its Init has reported success. On each hand-over the saved schedule is
 * read, rolled forward or rebuilt, sent and saved again, so the stored fire times are the state
 * that links one absence to the next. The static calls go through s_instance and do nothing useful
 * before the center is ready.
 */
#include "retention/PushNotifyManager.h"

#include "ads/AdsManager.h"
#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "retention/PushNotifyCenterAndroid.h"
#include "retention/SavedNotifies.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tasks/Completion.h"

#include <algorithm>

PushNotifyManager* PushNotifyManager::s_instance = nullptr;

namespace {
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { PushNotifyManager::s_instance = nullptr; });
    return true;
}();

// More saved reminders than a week of any sensible plan is a damaged schedule.
constexpr size_t kMaxSavedEntries = 7UL * 64;

// Returns a pointer into the plan's own day list, so it holds only while that list is unchanged;
// null when the day has no reminder with this id.
const PushNotify* findNotify(const PushNotifiesSet& set, int day, const std::string& id)
{
    const std::vector<PushNotify>& list = set.DayList(day);
    const auto it = std::find_if(list.begin(), list.end(), [&](const PushNotify& p) { return p.ID == id; });
    return it == list.end() ? nullptr : &*it;
}

// `what` must not be empty, since an empty string matches at every position and the loop would not
// end.
std::string replaceAll(std::string text, const std::string& what, const std::string& with)
{
    // The search resumes behind the inserted text, so a replacement that itself contains `what` is
    // not expanded again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}
} // namespace

PushNotifyManager::PushNotifyManager()
{
    eng::SingleInstance<PushNotifyManager>::Take(s_instance, this);
}

// Only the plan is copied. The center pointer and the init flags keep their defaults, so a copy
// creates and initializes a center of its own.
PushNotifyManager::PushNotifyManager(const PushNotifyManager& other)
    : eng::Component(other), mPushNotifiesSet(other.mPushNotifiesSet)
{
    eng::SingleInstance<PushNotifyManager>::Take(s_instance, this);
}

PushNotifyManager::~PushNotifyManager()
{
    eng::SingleInstance<PushNotifyManager>::Release(s_instance, this);
}

void PushNotifyManager::Awake()
{
    eng::SingleInstance<PushNotifyManager>::Take(s_instance, this);
    mPushNotifiesSet = PushNotifiesSet::Load();
}

void PushNotifyManager::Start()
{
    InitializeManager(nullptr);
}

// Only the first call creates the center. A later one, such as Start's after an explicit call,
// runs its callback at once, even if the first initialization is still waiting for the center.
void PushNotifyManager::InitializeManager(std::function<void()> complete)
{
    if (mInitStarted) {
        if (complete)
            complete();
        return;
    }
    mInitStarted = true;
    eng::GameObject* go = eng::GameObject::Create(kCenterObjectName, transform());
    curNotifyCenter = go->AddComponent<PushNotifyCenterAndroid>();
    StartTask(initTask(std::move(complete)));
}

// The callback runs on failure too and carries no result; mNotifyCenterInited tells whether
// reminders can be sent.
eng::Task PushNotifyManager::initTask(std::function<void()> complete)
{
    eng::Completion<bool> report;
    curNotifyCenter->Init(report.Callback());
    mNotifyCenterInited = co_await report;
    // The app is starting, so reminders left from the last absence are dropped here;
    // OnApplicationFocus ignores focus changes until the flag is set.
    if (mNotifyCenterInited)
        curNotifyCenter->CancelAllNotify();
    if (complete)
        complete();
}

void PushNotifyManager::SchedulePush(const std::string& title, const std::string& descr, eng::DateTime fireDT)
{
    PushNotifyManager* self = s_instance;
    if (!self || !self->mNotifyCenterInited || !self->curNotifyCenter)
        return;
    // The "custom_" prefix marks ids outside the weekly plan. This reminder is not written to the
    // saved schedule, so sendNotifies does not restore it after a cancel.
    const std::string id = "custom_" + std::to_string(eng::Random::Range(0, kCustomIdRange));
    self->curNotifyCenter->SendNotify(title, descr, id, fireDT);
}

void PushNotifyManager::RequestPushPermission(std::function<void(bool)> complete)
{
    PushNotifyManager* self = s_instance;
    if (!self || !self->mNotifyCenterInited || !self->curNotifyCenter) {
        // Without a ready center the caller still gets an answer, a refusal, instead of waiting
        // for a callback.
        if (complete)
            complete(false);
        return;
    }
    self->curNotifyCenter->RequestAuthorization(std::move(complete));
}

void PushNotifyManager::OnApplicationFocus(bool hasFocus)
{
    if (!mNotifyCenterInited)
        return;
    if (!hasFocus) {
        onFocusLost();
        return;
    }
    curNotifyCenter->CancelAllNotify();
    mUnfocusedByAd = false;
}

// If focus is already gone, the hand-over belongs to OnApplicationFocus and is not repeated here.
void PushNotifyManager::OnApplicationQuit()
{
    // Closing the game from the front is leaving it too: the plan goes out as on a focus loss.
    if (mNotifyCenterInited && eng::Application::isFocused())
        onFocusLost();
}

void PushNotifyManager::onFocusLost()
{
    mUnfocusedByAd = AdsManager::NowShow();
    // Stored as year;month;day;hour;minute in local time. There is no Save here because
    // sendNotifies ends with one that covers this key too.
    const eng::DateTime now = eng::Clock::LocalNow();
    eng::PlayerPrefs::SetString(kLastUnfocusedKey, eng::Format("{0};{1};{2};{3};{4}", now.Year(), now.Month(),
                                                               now.Day(), now.Hour(), now.Minute()));
    sendNotifies();
}

// Day 0 is today, and reminders whose time has already passed are included. At 12:00 a day 0
// reminder for 10:00 gets today 10:00: sendNotify skips it, but its saved time lets the next roll
// move it to the same weekday next week.
std::vector<NotifyToSend> PushNotifyManager::CreateFreshList(const PushNotifiesSet& set, eng::DateTime localNow)
{
    std::vector<NotifyToSend> list;
    const eng::DateTime today = localNow.Date();
    for (int day = 0; day < PushNotifiesSet::kDays; ++day)
        for (const PushNotify& p : set.DayList(day))
            list.push_back({p, today.AddDays(day).AddHours(p.StartTimeHour).AddMinutes(p.StartTimeMinutes), day});
    return list;
}

// No text, an overlong text and one that does not parse all leave `saved` empty, which leads to a
// fresh list.
std::vector<NotifyToSend> PushNotifyManager::BuildNotifiesList(const PushNotifiesSet& set,
                                                              const std::optional<std::string>& savedText,
                                                              eng::DateTime localNow)
{
    std::optional<SavedNotifies> saved;
    if (savedText && savedText->size() > kMaxSavedTextLength)
        eng::Log::Error("[PushNotifyManager::CreateFromJSON] Wrong json format!!! (saved schedule too long)");
    else if (savedText)
        saved = SavedNotifies::CreateFromJSON(*savedText);
    if (saved && saved->SavedNotifiesList.size() > kMaxSavedEntries)
        saved->SavedNotifiesList.resize(kMaxSavedEntries);

    // With nothing ahead the old rhythm has run out, for example after more than a week away, and
    // the week restarts from today.
    const bool anyAhead = saved && std::any_of(saved->SavedNotifiesList.begin(), saved->SavedNotifiesList.end(),
                                               [&](const SavedNotify& s) { return s.Ticks > localNow.Ticks(); });
    if (!anyAhead)
        return CreateFreshList(set, localNow);

    // Passed reminders move one week on and follow those still ahead. At Wednesday 12:00, a saved
    // Wednesday 10:00 becomes next Wednesday 10:00, while Thursday 10:00 stays. A time exactly
    // equal to now counts as passed.
    std::vector<SavedNotify> ahead, moved;
    for (const SavedNotify& s : saved->SavedNotifiesList) {
        if (s.Ticks > localNow.Ticks()) {
            ahead.push_back(s);
            continue;
        }
        SavedNotify m = s;
        m.Ticks = eng::DateTime::FromTicks(s.Ticks).AddDays(7).Ticks();
        moved.push_back(m);
    }
    std::vector<NotifyToSend> list;
    for (const std::vector<SavedNotify>* part : {&ahead, &moved}) {
        for (const SavedNotify& s : *part) {
            const PushNotify* p = findNotify(set, s.Day, s.ID);
            if (!p)
                continue; // the plan no longer has this reminder
            // The first entry for a day and id wins; as `ahead` is walked first, an upcoming time
            // beats a rolled one.
            const bool dup = std::any_of(list.begin(), list.end(), [&](const NotifyToSend& n) {
                return n.DayNum == s.Day && n.pushNotify.ID == s.ID;
            });
            if (!dup)
                list.push_back({*p, eng::DateTime::FromTicks(s.Ticks), s.Day});
        }
    }
    return list;
}

void PushNotifyManager::sendNotifies()
{
    const eng::DateTime now = eng::Clock::LocalNow();
    std::optional<std::string> savedText;
    if (eng::PlayerPrefs::HasKey(SAVE_DATA_SCHEDULED_DATES))
        savedText = eng::PlayerPrefs::GetString(SAVE_DATA_SCHEDULED_DATES);
    const std::vector<NotifyToSend> list = BuildNotifiesList(mPushNotifiesSet, savedText, now);
    SavedNotifies toSave;
    // Each entry is saved whether or not sendNotify accepted it. Dropping the skipped ones would
    // lose them from the following weeks, because the next list is built from this text.
    for (const NotifyToSend& n : list) {
        sendNotify(n, now);
        toSave.SavedNotifiesList.push_back({n.FireTime.Ticks(), n.pushNotify.ID, n.DayNum});
    }
    // An empty list leaves no key behind, so the next hand-over starts fresh.
    eng::PlayerPrefs::DeleteKey(SAVE_DATA_SCHEDULED_DATES);
    if (!toSave.SavedNotifiesList.empty())
        eng::PlayerPrefs::SetString(SAVE_DATA_SCHEDULED_DATES, toSave.ToJSON());
    eng::PlayerPrefs::Save();
}

// Returns false for a reminder that is past or no more than MinMinutesToPushNotify ahead. With a
// minimum of 30, one due in exactly 30 minutes is skipped and one due in 31 is sent.
bool PushNotifyManager::sendNotify(const NotifyToSend& notify, eng::DateTime localNow)
{
    const double minutesAhead = eng::DateTime::TotalSecondsBetween(localNow, notify.FireTime) / 60.0;
    if (notify.FireTime <= localNow || minutesAhead <= mPushNotifiesSet.MinMinutesToPushNotify)
        return false;
    // Texts are resolved at hand-over, so they use the language and level of that moment; the
    // saved schedule holds just time, id and day.
    const std::string title = LocalizationManager::GetLocaByKey(notify.pushNotify.TitleText);
    const std::string descr = replaceAll(LocalizationManager::GetLocaByKey(notify.pushNotify.DescriptionText),
                                         "%level%", std::to_string(GlobalGameData::Level()));
    curNotifyCenter->SendNotify(title, descr, notify.pushNotify.ID, notify.FireTime);
    eng::Log::Info("[PushNotifyManager] added push for time: " + notify.FireTime.ToString());
    return true;
}
