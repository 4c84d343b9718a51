/*
 * Keeps a schedule of notifications in memory and in a JSON file, and delivers each one when its
 * time comes. All calls share one state, and those that need the schedule load it first through
 * EnsureLoaded. Send inserts in order of fire time, and Poll takes due entries from the front and
 * either raises an event or hands them to the presenter. A click comes back through ReportOpened,
 * which turns the id into the intent data the game stored. Changes to the schedule rewrite the
 * whole file.
 */
#include "engine/sdk/notifications/LocalNotifications.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/JsonUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace eng {
namespace {

using Json = nlohmann::json;

constexpr const char* kFormat = "seekcozy-notifications";
constexpr int kVersion = 1;

struct ModuleState {
    bool loaded = false;
    std::string path;
    std::vector<NotificationChannel> channels;
    // Sorted by fire time, earliest first. Poll looks only at the front, so every insertion has to
    // keep this order.
    std::vector<LocalNotification> scheduled;
    // Notifications delivered in the background and not opened yet, by id. They live in memory
    // only, so a click can be matched only within the same run.
    std::map<int, LocalNotification> shown;
    int nextId = 1;
    // Intent data of the latest opening or of the launch; empty until there has been one.
    std::optional<std::string> opened;
    std::shared_ptr<INotificationPresenter> presenter;
    Event<const LocalNotification&> received;
    Event<const std::string&> onOpened;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
ModuleState& State()
{
    static ModuleState s;
    return s;
}

// Returns the module to its starting state without touching the file; the next EnsureLoaded reads
// the schedule again. A new field in ModuleState needs a line here too.
const bool s_registered = StaticState::Register([] {
    ModuleState& s = State();
    s.loaded = false;
    s.path.clear();
    s.channels.clear();
    s.scheduled.clear();
    s.shown.clear();
    s.nextId = 1;
    s.opened.reset();
    s.presenter.reset();
    s.received.Clear();
    s.onOpened.Clear();
});

// Throws when the key is missing, is not text or is too long. EnsureLoaded catches this for each
// entry, so one bad field costs one notification.
std::string Bounded(const Json& j, const char* key)
{
    const auto it = j.find(key);
    if (it == j.end() || !it->is_string())
        throw std::runtime_error(std::string("no text ") + key);
    std::string s = it->get<std::string>();
    if (s.size() > LocalNotifications::MaxTextLength)
        throw std::runtime_error(std::string(key) + " too long");
    return s;
}

// Every field is required, so an entry that lacks even an icon name is rejected; an empty string
// is accepted.
LocalNotification EntryFromJson(const Json& j)
{
    if (!j.is_object())
        throw std::runtime_error("not an object");
    LocalNotification n;
    // Ids are whole numbers from 1 up to below the largest int (the next id is one more).
    const auto id = j.find("id");
    // The range check comes before get<int>(), which would otherwise narrow a larger number
    // silently into a wrong id.
    if (id == j.end() || !id->is_number_integer() || !JsonUtil::NumberFits<int>(*id) || id->get<int>() <= 0
        || id->get<int>() == std::numeric_limits<int>::max())
        throw std::runtime_error("bad id");
    n.id = id->get<int>();
    n.title = Bounded(j, "title");
    n.text = Bounded(j, "text");
    n.smallIcon = Bounded(j, "small_icon");
    n.largeIcon = Bounded(j, "large_icon");
    n.intentData = Bounded(j, "intent_data");
    n.channelId = Bounded(j, "channel");
    const std::optional<DateTime> fire = DateTime::ParseTicks(Bounded(j, "fire_time"));
    if (!fire)
        throw std::runtime_error("bad fire_time");
    n.fireTime = *fire;
    return n;
}

Json EntryToJson(const LocalNotification& n)
{
    // Loading uses the ticks in "fire_time" and ignores "fire_time_local", so editing the readable
    // time changes nothing.
    return Json{{"id", n.id},
                {"fire_time", n.fireTime.ToTicksString()},
                {"fire_time_local", n.fireTime.ToString()}, // for a person reading the file
                {"title", n.title},
                {"text", n.text},
                {"small_icon", n.smallIcon},
                {"large_icon", n.largeIcon},
                {"intent_data", n.intentData},
                {"channel", n.channelId}};
}

// Writes the complete state each time. Channels are included, but loading takes back only the next
// id and the schedule, so the game has to register its channels in each run.
void Save()
{
    ModuleState& s = State();
    Json doc{{"format", kFormat}, {"version", kVersion}, {"next_id", s.nextId}};
    Json channels = Json::array();
    for (const NotificationChannel& c : s.channels)
        channels.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    doc["channels"] = std::move(channels);
    Json list = Json::array();
    for (const LocalNotification& n : s.scheduled)
        list.push_back(EntryToJson(n));
    doc["scheduled"] = std::move(list);
    const std::string text = doc.dump(1);

    std::string error;
    // A failed write is only logged: the schedule in memory stays valid, and the next Save writes
    // all of it again.
    if (!AtomicFile::Write(s.path, text, &error))
        Log::Error("[LocalNotifications::Save] " + error);
}

// Used when the file as a whole is unusable. The rename comes before Save, which writes a new file
// to the same path and would otherwise replace the damaged one.
void Replace(const std::string& why)
{
    ModuleState& s = State();
    const std::string aside = s.path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    std::filesystem::rename(s.path, aside, ec);
    Log::Error("[LocalNotifications::Load] damaged schedule " + s.path + " (" + why + ")" +
               (ec ? std::string("; could not be moved aside") : "; moved aside to " + aside) +
               "; starting with an empty schedule");
    s.scheduled.clear();
    Save();
}

// The next free id. After the largest int the ids start again at 1, past the ones in use.
int TakeId(ModuleState& s)
{
    // Ends because the schedule is limited in size, so a free id turns up after a few steps. With
    // ids 1 and 2 scheduled and nextId at the largest int, it restarts at 1, skips both, returns 3
    // and leaves nextId at 4.
    for (;;) {
        if (s.nextId <= 0 || s.nextId == std::numeric_limits<int>::max())
            s.nextId = 1;
        const int id = s.nextId++;
        if (std::none_of(s.scheduled.begin(), s.scheduled.end(), [id](const LocalNotification& n) { return n.id == id; }))
            return id;
    }
}

// Reads the schedule on first use, after Reload, or when the data folder has changed. A missing
// file means an empty schedule, an unreadable one goes to Replace, and a bad entry is dropped
// while the others stay.
void EnsureLoaded()
{
    ModuleState& s = State();
    const std::string path = Paths::Join(Paths::DataDir(), LocalNotifications::FileName());
    if (s.loaded && s.path == path)
        return;
    // Set before reading, so a file that fails to load is not tried again on every call.
    s.loaded = true;
    s.path = path;
    s.scheduled.clear();
    std::string error;
    const std::optional<std::string> text = BoundedFile::ReadText(path, LocalNotifications::MaxFileBytes, &error);
    if (!text) {
        // Tests whether the error starts with "not found". That is normal before the first Save
        // and must not be treated as damage.
        if (error.rfind("not found", 0) != 0)
            Replace(error);
        return;
    }
    Json doc;
    try {
        doc = Json::parse(*text);
        // Besides malformed JSON, a "format" that is not a string also throws here, and the
        // handler below covers both.
        if (!doc.is_object() || doc.value("format", "") != kFormat)
            throw std::runtime_error("not a notifications file");
        if (!doc.contains("scheduled") || !doc["scheduled"].is_array())
            throw std::runtime_error("no schedule");
    } catch (const std::exception& e) {
        Replace(e.what());
        return;
    }
    // An absent or unusable next_id is tolerated, because the entries below push nextId past their
    // own ids. A stored 3 with an entry of id 7 ends at 8.
    if (doc.contains("next_id") && doc["next_id"].is_number_integer() && JsonUtil::NumberFits<int>(doc["next_id"]))
        s.nextId = std::max(1, doc["next_id"].get<int>());
    bool dropped = false;
    for (const Json& entry : doc["scheduled"]) {
        if (s.scheduled.size() >= LocalNotifications::MaxScheduled) {
            Log::Error("[LocalNotifications::Load] more than " + std::to_string(LocalNotifications::MaxScheduled) +
                       " notifications; the rest are dropped");
            dropped = true;
            break;
        }
        try {
            LocalNotification n = EntryFromJson(entry);
            // Of two entries with the same id the first in the file wins; ids must be unique for a
            // click to find its notification.
            if (std::any_of(s.scheduled.begin(), s.scheduled.end(), [&n](const LocalNotification& o) { return o.id == n.id; }))
                throw std::runtime_error("id " + std::to_string(n.id) + " twice");
            s.nextId = std::max(s.nextId, n.id + 1);
            s.scheduled.push_back(std::move(n));
        } catch (const std::exception& e) {
            Log::Error(std::string("[LocalNotifications::Load] damaged entry dropped: ") + e.what());
            dropped = true;
        }
    }
    // The file's order is not relied on. The stable sort keeps entries with equal times in the
    // order they were stored.
    std::stable_sort(s.scheduled.begin(), s.scheduled.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.fireTime < b.fireTime; });
    // Writes the cleaned schedule back, so the same damage is not reported at every launch.
    if (dropped)
        Save();
}

} // namespace

// Registering a known id replaces its details, so repeating the call at each start adds no
// duplicates. Nothing is written here; the channel goes into the file with the next Save.
void LocalNotifications::RegisterChannel(const NotificationChannel& channel)
{
    EnsureLoaded();
    ModuleState& s = State();
    const auto it = std::find_if(s.channels.begin(), s.channels.end(),
                                 [&](const NotificationChannel& c) { return c.id == channel.id; });
    if (it != s.channels.end())
        *it = channel;
    else
        s.channels.push_back(channel);
}

std::vector<NotificationChannel> LocalNotifications::Channels() { return State().channels; }

// Returns the new id, or 0 when the notification was refused; real ids start at 1. The channel
// must be registered before the call, and any id the caller filled in is overwritten.
int LocalNotifications::Send(LocalNotification notification)
{
    EnsureLoaded();
    ModuleState& s = State();
    const bool knownChannel = std::any_of(s.channels.begin(), s.channels.end(),
                                          [&](const NotificationChannel& c) { return c.id == notification.channelId; });
    if (!knownChannel) {
        Log::Error("[LocalNotifications::Send] no channel \"" + notification.channelId + "\" is registered");
        return 0;
    }
    if (s.scheduled.size() >= MaxScheduled) {
        Log::Error("[LocalNotifications::Send] the schedule is full");
        return 0;
    }
    for (std::string* text : {&notification.title, &notification.text, &notification.intentData})
        if (text->size() > MaxTextLength)
            text->resize(MaxTextLength);
    notification.id = TakeId(s);
    // upper_bound places the entry after those with the same time, so equal times are delivered in
    // the order sent. With 10:00 and 12:00 scheduled, another 12:00 goes last.
    const auto at = std::upper_bound(s.scheduled.begin(), s.scheduled.end(), notification,
                                     [](const LocalNotification& a, const LocalNotification& b) {
                                         return a.fireTime < b.fireTime;
                                     });
    s.scheduled.insert(at, notification);
    Save();
    return notification.id;
}

void LocalNotifications::CancelAll()
{
    EnsureLoaded();
    ModuleState& s = State();
    s.scheduled.clear();
    // With the shown entries gone, a click that arrives late finds no match in ReportOpened and is
    // ignored.
    s.shown.clear();
    if (s.presenter)
        s.presenter->WithdrawAll();
    Save();
}

std::vector<LocalNotification> LocalNotifications::Scheduled()
{
    EnsureLoaded();
    return State().scheduled;
}

// Everything overdue is delivered in one call, earliest first, including notifications whose time
// passed while the game was not running.
void LocalNotifications::Poll(DateTime localNow, bool inBackground)
{
    EnsureLoaded();
    ModuleState& s = State();
    // Comes before the early return below, so clicks are read even when nothing is due.
    if (s.presenter)
        s.presenter->Poll();
    if (s.scheduled.empty() || s.scheduled.front().fireTime > localNow)
        return;
    // Due entries leave the schedule and the file is saved before any delivery. Handlers may then
    // call Send or CancelAll without upsetting this loop, and a notification is not delivered
    // again if the game stops halfway.
    std::vector<LocalNotification> due;
    while (!s.scheduled.empty() && s.scheduled.front().fireTime <= localNow) {
        due.push_back(std::move(s.scheduled.front()));
        s.scheduled.erase(s.scheduled.begin());
    }
    Save();
    for (const LocalNotification& n : due) {
        // While the game is active its handlers get the notification directly; it is neither
        // displayed nor recorded as shown.
        if (!inBackground) {
            s.received.Invoke(n);
            continue;
        }
        // Recorded before Show, so the id can already be matched when a click is reported.
        s.shown[n.id] = n;
        if (s.presenter && s.presenter->Show(n))
            continue;
        Log::Info("[LocalNotifications] due (no notification service to show it): " + n.intentData + " \"" + n.title +
                  "\" " + n.text);
    }
}

// Reading does not clear the value; it stays until another opening or launch value replaces it.
std::optional<std::string> LocalNotifications::OpenedIntentData() { return State().opened; }

// Stores the value without raising OnOpened, so the game has to ask for it through
// OpenedIntentData.
void LocalNotifications::SetLaunchIntentData(std::string intentData)
{
    if (intentData.size() > MaxTextLength)
        intentData.resize(MaxTextLength);
    State().opened = std::move(intentData);
}

// Ids that are unknown or already opened are ignored. Erasing the entry means a second report of
// the same click does nothing.
void LocalNotifications::ReportOpened(int id)
{
    ModuleState& s = State();
    const auto it = s.shown.find(id);
    if (it == s.shown.end())
        return;
    // Copied before the erase, which destroys the entry, and stored before the event, so a handler
    // that calls OpenedIntentData sees the new value.
    s.opened = it->second.intentData;
    s.shown.erase(it);
    Log::Info("[LocalNotifications] opened: " + *s.opened);
    s.onOpened.Invoke(*s.opened);
}

Event<const LocalNotification&>& LocalNotifications::OnReceivedWhileActive() { return State().received; }
Event<const std::string&>& LocalNotifications::OnOpened() { return State().onOpened; }

// With no presenter set, notifications due in the background are only logged.
void LocalNotifications::SetPresenter(std::shared_ptr<INotificationPresenter> presenter)
{
    State().presenter = std::move(presenter);
}

std::string LocalNotifications::FilePath() { return Paths::Join(Paths::DataDir(), FileName()); }

// Only marks the schedule as stale; the file is read at the next call that needs it. Channels,
// shown entries and the presenter stay as they are.
void LocalNotifications::Reload() { State().loaded = false; }

} // namespace eng
