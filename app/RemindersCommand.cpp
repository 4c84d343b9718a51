/*
 * Lists the scheduled local notifications as plain text, a count first and then one line each,
 * with helpers that keep dates aligned and texts on one line.
 */
#include "RemindersCommand.h"

#include "engine/core/Paths.h"
#include "engine/sdk/notifications/LocalNotifications.h"

#include <cstdio>
#include <string>

namespace {
// Two digits for the date and time parts: 7 becomes "07", 12 stays "12".
std::string Pad(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

std::string LocalTime(eng::DateTime t)
{
    return std::to_string(t.Year()) + "-" + Pad(t.Month()) + "-" + Pad(t.Day()) + " " + Pad(t.Hour()) + ":" +
           Pad(t.Minute());
}

// One line per reminder: a newline inside a text would break the listing.
std::string OneLine(std::string s)
{
    // Tabs go too, so the double spaces between columns remain the visible separator.
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    return s;
}
} // namespace

int RemindersCommand::Print(std::FILE* out)
{
    const std::vector<eng::LocalNotification> list = eng::LocalNotifications::Scheduled();
    std::fprintf(out, "%zu reminder%s scheduled in %s\n", list.size(), list.size() == 1 ? "" : "s",
                 eng::LocalNotifications::FilePath().c_str());
    for (const eng::LocalNotification& n : list)
        std::fprintf(out, "%s  %s  %s  %s\n", LocalTime(n.fireTime).c_str(), OneLine(n.intentData).c_str(),
                     OneLine(n.title).c_str(), OneLine(n.text).c_str());
    // An empty schedule is a normal result: it prints "0 reminders" and still returns 0.
    return 0;
}
