/*
 * Checks the notification schedule: what is kept on disk, how damaged files are read, how ids are
 * given out and where a due entry goes. The fixture resets the process-wide state and gives tests
 * a temporary data folder and one channel, "game". Time is simulated: fixed values around t0 go
 * into Send and Poll, and Poll's flag chooses between the presenter (true) and the event for the
 * app in front (false). Reload stands for a new launch, after which the schedule comes from the
 * file.
 */
#include "engine/sdk/notifications/LocalNotifications.h"

#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

#include <set>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

using eng::DateTime;
using eng::LocalNotification;
using eng::LocalNotifications;

namespace {

// Stands in for the desktop. With answers set to false it behaves like a machine without a
// notification service: Show reports failure and records nothing, so shown lists only what was
// accepted.
class FakePresenter : public eng::INotificationPresenter {
public:
    bool answers = true;
    std::vector<LocalNotification> shown;
    int withdrawn = 0;
    bool Show(const LocalNotification& n) override
    {
        if (answers)
            shown.push_back(n);
        return answers;
    }
    void WithdrawAll() override { ++withdrawn; }
};

class LocalNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first so that nothing from an earlier test is carried over. The channel
        // is registered here because Send returns 0 for a channel it does not know.
        eng::StaticState::ResetAll();
        eng::Paths::UseTemporaryDataDir();
        LocalNotifications::RegisterChannel({"game", "Game", "Generic notifications", 4});
    }
    void TearDown() override { eng::StaticState::ResetAll(); }

    // Title and text are derived from the intent, so "late" gives "Title late" and a test can
    // recognise an entry by any of the three.
    static LocalNotification Make(const std::string& intent, DateTime at, const std::string& channel = "game")
    {
        LocalNotification n;
        n.title = "Title " + intent;
        n.text = "Text " + intent;
        n.intentData = intent;
        n.channelId = channel;
        n.fireTime = at;
        return n;
    }
    static std::string ReadFile()
    {
        std::ifstream in(LocalNotifications::FilePath(), std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        return buf.str();
    }
    static void WriteFile(const std::string& text)
    {
        // The temporary stream is closed when the statement ends, so a Reload right after it finds
        // the complete text.
        std::ofstream(LocalNotifications::FilePath(), std::ios::binary | std::ios::trunc) << text;
    }

    const DateTime t0 = DateTime::FromDate(2026, 5, 4, 18, 0, 0);
    eng::LogCapture log{true};
};

TEST_F(LocalNotificationsTest, TheScheduleIsKeptInTheDataFolderSoonestFirstAndCancelAllEmptiesIt)
{
    // The later one is sent first, so the order checked below cannot simply be the order of
    // sending. Send returns a positive id, or 0 when it refuses.
    ASSERT_GT(LocalNotifications::Send(Make("late", t0.AddHours(5))), 0);
    ASSERT_GT(LocalNotifications::Send(Make("soon", t0.AddHours(1))), 0);
    EXPECT_EQ(LocalNotifications::Send(Make("nowhere", t0, "no_such_channel")), 0) << "an unknown channel is refused";

    LocalNotifications::Reload(); // a new launch reads the file
    std::vector<LocalNotification> list = LocalNotifications::Scheduled();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].intentData, "soon");
    EXPECT_EQ(list[0].fireTime, t0.AddHours(1));
    EXPECT_EQ(list[1].title, "Title late");
    EXPECT_NE(list[0].id, list[1].id);
    EXPECT_FALSE(std::filesystem::exists(LocalNotifications::FilePath() + ".tmp")) << "written through a temporary file";

    LocalNotifications::CancelAll();
    // Reading the file again shows that the entries are gone from disk and not just from memory.
    LocalNotifications::Reload();
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
}

TEST_F(LocalNotificationsTest, ADamagedFileIsLoggedMovedAsideAndReplacedAndADamagedEntryCostsOnlyItself)
{
    // kept is the number of entries that must survive loading; movedAside tells whether the whole
    // file has to be set aside under a ".damaged-" name.
    struct Case {
        const char* name;
        std::string text;
        size_t kept;
        bool movedAside;
    };
    const std::string good = R"({"id":1,"fire_time":")" + t0.ToTicksString() +
                             R"(","title":"a","text":"b","small_icon":"","large_icon":"","intent_data":"keep","channel":"game"})";
    const std::string badTicks = R"({"id":2,"fire_time":"yesterday","title":"a","text":"b","small_icon":"","large_icon":"","intent_data":"x","channel":"game"})";
    // The first two texts are unusable as a whole, so nothing is kept and the file is moved. The
    // third holds a good entry, one with unreadable ticks and a bare 7: one of three is kept, and
    // the file stays in place.
    const Case cases[] = {
        {"torn JSON", R"({"format":"seekcozy-notifications","scheduled":[)", 0, true},
        {"not ours", R"({"format":"something-else","scheduled":[]})", 0, true},
        {"one damaged entry", R"({"format":"seekcozy-notifications","scheduled":[)" + good + "," + badTicks + R"(,7]})", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty folder, or a ".damaged-" file left by an earlier row would be
        // counted in the last row, which expects none.
        std::filesystem::remove_all(eng::Paths::DataDir());
        std::filesystem::create_directories(eng::Paths::DataDir());
        WriteFile(c.text);
        // The log is cleared after Reload, yet the load error is expected in it further down. So
        // Reload may only mark the schedule for reading, and the file has to be read by
        // Scheduled().
        LocalNotifications::Reload();
        log.Clear();
        const std::vector<LocalNotification> list = LocalNotifications::Scheduled();
        ASSERT_EQ(list.size(), c.kept);
        if (c.kept) {
            EXPECT_EQ(list[0].intentData, "keep");
        }
        EXPECT_GE(log.Count(eng::LogLevel::Error, "[LocalNotifications::Load]"), 1);
        bool aside = false;
        for (const auto& e : std::filesystem::directory_iterator(eng::Paths::DataDir()))
            aside = aside || e.path().filename().string().find(".damaged-") != std::string::npos;
        EXPECT_EQ(aside, c.movedAside);
        // what is on disk now reads back cleanly
        const nlohmann::json doc = nlohmann::json::parse(ReadFile());
        // The file is looked at before the next Send, so loading itself must have written the
        // repaired version. parse throws on broken JSON, which would fail the test too.
        EXPECT_EQ(doc["scheduled"].size(), c.kept);
        EXPECT_GT(LocalNotifications::Send(Make("after", t0.AddHours(2))), 0) << "the module goes on working";
    }
}

// The fuzzer found a file whose next id was the largest int (the next send overflowed it), ids that
// were cast unchecked (1e30, 2147483647 + 1) and one id scheduled twice. Ids stay unique whole
// numbers in 1..INT_MAX-1, a file cannot push them over the top, and after the top they start again
// past the ones in use.
TEST_F(LocalNotificationsTest, IdsFromTheFileAreCheckedAndNeverRunOverTheTop)
{
    // The id is pasted in as raw JSON, which lets a row supply 1e30, 2.5 or a quoted "3" where a
    // whole number belongs.
    const auto entry = [&](const std::string& id, const std::string& intent) {
        return R"({"id":)" + id + R"(,"fire_time":")" + t0.ToTicksString() + R"(","title":"a","text":"b","small_icon":"",)"
               R"("large_icon":"","intent_data":")" + intent + R"(","channel":"game"})";
    };
    struct Case {
        const char* name;
        std::string nextId;
        std::vector<std::string> ids; // of the entries in the file
        size_t kept;
    };
    // In each row one entry is left. 2147483647 lies just above the allowed range and is dropped
    // while 1 stays; of the five odd ids only 1 is a positive whole number in range; of two
    // entries with id 2 one goes. The first two rows damage only next_id, so their entry stays.
    const Case cases[] = {
        {"next id at the top", "2147483647", {"1"}, 1},
        {"next id past the top", "9999999999", {"1"}, 1},
        {"an id at the top", "5", {"2147483647", "1"}, 1},
        {"ids that are no whole numbers", "5", {"1e30", "2.5", "\"3\"", "-4", "1"}, 1},
        {"the same id twice", "3", {"2", "2"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string list;
        for (size_t i = 0; i < c.ids.size(); ++i)
            list += (i ? "," : "") + entry(c.ids[i], "n" + std::to_string(i));
        WriteFile(R"({"format":"seekcozy-notifications","next_id":)" + c.nextId + R"(,"scheduled":[)" + list + "]}");
        LocalNotifications::Reload();
        ASSERT_EQ(LocalNotifications::Scheduled().size(), c.kept);
        // Two sends, because the first could still take the last free number, leaving the second
        // to start again from the bottom, where id 1 may be in use.
        const int a = LocalNotifications::Send(Make("a", t0.AddHours(1)));
        const int b = LocalNotifications::Send(Make("b", t0.AddHours(2)));
        EXPECT_GT(a, 0);
        EXPECT_GT(b, 0);
        std::set<int> ids;
        // insert reports false for a value already in the set, which exposes an id shared by a
        // loaded entry and a new one.
        for (const LocalNotification& n : LocalNotifications::Scheduled())
            EXPECT_TRUE(ids.insert(n.id).second) << "id " << n.id << " twice";
        LocalNotifications::CancelAll();
    }
}

TEST_F(LocalNotificationsTest, ADueNotificationGoesToTheDesktopInTheBackgroundAndToTheAppInFront)
{
    // The test keeps its own shared pointer so that it can look at the fake, and change its
    // answer, after handing it over.
    auto presenter = std::make_shared<FakePresenter>();
    LocalNotifications::SetPresenter(presenter);
    std::vector<std::string> received;
    LocalNotifications::OnReceivedWhileActive().Add(this, [&](const LocalNotification& n) { received.push_back(n.intentData); });
    std::vector<std::string> opened;
    LocalNotifications::OnOpened().Add(this, [&](const std::string& id) { opened.push_back(id); });

    LocalNotifications::Send(Make("first", t0.AddMinutes(10)));
    LocalNotifications::Send(Make("second", t0.AddMinutes(20)));
    LocalNotifications::Send(Make("third", t0.AddMinutes(30)));

    // One minute before "first" is due at 18:10. The next poll is at exactly 18:10 and must
    // deliver, so the due time itself counts as due.
    LocalNotifications::Poll(t0.AddMinutes(9), true);
    EXPECT_TRUE(presenter->shown.empty()) << "nothing is due yet";

    LocalNotifications::Poll(t0.AddMinutes(10), true);
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown[0].intentData, "first");
    EXPECT_EQ(LocalNotifications::Scheduled().size(), 2u) << "a delivered notification leaves the schedule";

    presenter->answers = false; // no service: the notification is only logged
    // At 18:25 only "second" (18:20) is due; "third" (18:30) has to wait. The failed showing is
    // not retried: the schedule is empty after the next poll.
    LocalNotifications::Poll(t0.AddMinutes(25), true);
    EXPECT_TRUE(log.Contains("[LocalNotifications] due (no notification service to show it): second"));

    LocalNotifications::Poll(t0.AddMinutes(40), false);
    EXPECT_EQ(received, std::vector<std::string>{"third"}) << "the game in front gets it instead";
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());

    EXPECT_FALSE(LocalNotifications::OpenedIntentData().has_value());
    // Uses the id of the entry the presenter was given. The check before it shows that showing a
    // notification does not yet count as opening it.
    LocalNotifications::ReportOpened(presenter->shown[0].id);
    EXPECT_EQ(LocalNotifications::OpenedIntentData().value_or(""), "first");
    EXPECT_EQ(opened, std::vector<std::string>{"first"});
    // An unknown id must neither fail nor call the handler, so the list keeps its single entry.
    LocalNotifications::ReportOpened(987654);
    EXPECT_EQ(opened.size(), 1u) << "an id that was never shown opens nothing";

    LocalNotifications::CancelAll();
    // Exactly one call also shows that the deliveries before it withdrew nothing.
    EXPECT_EQ(presenter->withdrawn, 1) << "cancelling takes shown notifications off the screen too";
}

} // namespace

#include "engine/backend/linux/DesktopNotificationPresenter.h"

#include <cstdlib>

namespace {

// Without a session bus (a server, CI, a console login) the desktop presenter declines at once and
// the module logs the notification instead; it never tries to start a bus of its own.
TEST_F(LocalNotificationsTest, WithoutASessionBusADueNotificationIsLoggedInsteadOfShown)
{
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Both values are copied before the environment is changed, since the pointers from getenv may
    // not survive that.
    const std::string savedBus = bus ? bus : "", savedRuntime = runtime ? runtime : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Unsetting the address is not enough, because a session bus is also looked for as a socket
    // named "bus" in this folder.
    setenv("XDG_RUNTIME_DIR", eng::Paths::DataDir().c_str(), 1); // a folder with no bus in it

    EXPECT_FALSE(eng::DesktopNotificationPresenter::SessionBusAvailable());
    LocalNotifications::SetPresenter(std::make_shared<eng::DesktopNotificationPresenter>("seekcozy-test", ""));
    LocalNotifications::Send(Make("while_away", t0.AddMinutes(1)));
    LocalNotifications::Poll(t0.AddMinutes(2), true);
    // Two messages are expected: the reason why the desktop could not be used, and the module's
    // own line naming the entry that was due.
    EXPECT_TRUE(log.Contains("no session bus"));
    EXPECT_TRUE(log.Contains("[LocalNotifications] due (no notification service to show it): while_away"));
    // The entry leaves the schedule although it was never shown, so it will not come up again at a
    // later poll.
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());

    // No else is needed here: the variable was unset above, which is already its original state.
    // XDG_RUNTIME_DIR was given a value, so it has to be removed if it had none before.
    if (bus)
        setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    if (runtime)
        setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
