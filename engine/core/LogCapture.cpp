/*
 * Registers itself as a log sink for its lifetime and stores the lines it receives with their
 * levels. Lines come in on whichever thread logs, so access to the list is guarded by its own
 * mutex.
 */
#include "engine/core/LogCapture.h"

namespace eng {

void LogQuietSinkCount(int delta);

LogCapture::LogCapture(bool quiet) : mQuiet(quiet)
{
    Log::AddSink(this);
    if (mQuiet)
        LogQuietSinkCount(1);
}

LogCapture::~LogCapture()
{
    // Waits for a Write in progress, since both take the log's mutex; afterwards no line can reach
    // the dying object.
    Log::RemoveSink(this);
    if (mQuiet)
        LogQuietSinkCount(-1);
}

void LogCapture::Write(LogLevel level, std::string_view line)
{
    std::lock_guard lock(mMutex);
    mLines.push_back({level, std::string(line)});
}

std::vector<LogCapture::Line> LogCapture::Lines() const
{
    std::lock_guard lock(mMutex);
    return mLines;
}

// Counts matching lines, not occurrences; an empty text matches every line.
int LogCapture::Count(std::string_view text) const
{
    std::lock_guard lock(mMutex);
    int n = 0;
    for (const Line& l : mLines)
        n += l.text.find(text) != std::string::npos ? 1 : 0;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view text) const
{
    std::lock_guard lock(mMutex);
    int n = 0;
    for (const Line& l : mLines)
        n += (l.level == level && l.text.find(text) != std::string::npos) ? 1 : 0;
    return n;
}

void LogCapture::Clear()
{
    std::lock_guard lock(mMutex);
    mLines.clear();
}

} // namespace eng
