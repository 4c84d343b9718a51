#pragma once

#include <cstdio>

// `seekcozy --reminders`: what would fire while the player is away, read from the local
// notifications schedule in the data folder.
class RemindersCommand
{
public:
    // Prints one line per scheduled reminder (local time, id, title, text); returns the exit code.
    static int Print(std::FILE* out);
};
