// The notifications stand-in's own file of scheduled reminders: read at first use, then a new
// reminder sent (it takes the next free id), the schedule polled, and the file saved and read
// again, which must keep every reminder.
#include "FuzzSupport.h"

#include "engine/core/DateTime.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/notifications/LocalNotifications.h"

#include <set>
#include <string>

using eng::LocalNotifications;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    eng::StaticState::ResetAll();
    fuzz::ClearDataDir();
    fuzz::WriteFile(LocalNotifications::FilePath(), fuzz::AsText(data, size));
    LocalNotifications::RegisterChannel({"fuzz", "Fuzz", "", 4});
    LocalNotifications::Reload();
    const size_t before = LocalNotifications::Scheduled().size();

    eng::LocalNotification n;
    n.title = "t";
    n.text = "x";
    n.channelId = "fuzz";
    n.fireTime = eng::DateTime::FromDate(2027, 1, 2, 10, 0);
    const int id = LocalNotifications::Send(n);
    std::set<int> ids;
    for (const eng::LocalNotification& s : LocalNotifications::Scheduled())
        if (!ids.insert(s.id).second)
            fuzz::Fail("two scheduled reminders share the id " + std::to_string(s.id));
    if (id > 0 && LocalNotifications::Scheduled().size() != before + 1)
        fuzz::Fail("a reminder that was given an id is not scheduled");

    const size_t kept = LocalNotifications::Scheduled().size();
    LocalNotifications::Reload();
    if (LocalNotifications::Scheduled().size() != kept)
        fuzz::Fail("saving and reading the schedule again lost reminders");
    LocalNotifications::Poll(eng::DateTime::FromDate(2030, 1, 1), true);
    return 0;
}
