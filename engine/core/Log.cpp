/*
 * Sends each log line to the registered sinks, to stderr and to an optional file, in that order.
 * One mutex guards the shared state and is held for the whole of a write, so lines from different
 * threads never interleave in the file. The mutex is not recursive: code that holds it, a sink's
 * Write included, must not call back into Log.
 */
#include "engine/core/Log.h"
#include "engine/core/BoundedFile.h"

#include "engine/core/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    std::FILE* file = nullptr;
    LogLevel stderrLevel = LogLevel::Info;
    // A count and not a flag, so that overlapping quiet captures keep stderr silent until the last
    // one ends.
    int quietSinks = 0;
};

LogState& State()
{
    // Built on first use, so logging already works from the constructors of other static objects.
    static LogState state;
    return state;
}

std::string TimeStamp()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&secs, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

} // namespace

void LogQuietSinkCount(int delta); // used by LogCapture

void LogQuietSinkCount(int delta)
{
    std::lock_guard lock(State().mutex);
    State().quietSinks += delta;
}

const char* Log::LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug: return "D";
    case LogLevel::Info: return "I";
    case LogLevel::Warning: return "W";
    case LogLevel::Error: return "E";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view line)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (LogSink* sink : s.sinks)
        sink->Write(level, line);
    if (level >= s.stderrLevel && s.quietSinks == 0)
        std::fprintf(stderr, "%s %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
    // Independent of the stderr level: with that at Error, an Info line still lands here, while
    // Debug lines never do.
    if (s.file && level >= LogLevel::Info) {
        const std::string stamp = TimeStamp();
        std::fprintf(s.file, "%s %s %.*s\n", stamp.c_str(), LevelName(level), static_cast<int>(line.size()),
                     line.data());
        // Flushed per line, so lines already logged survive a crash of the process.
        std::fflush(s.file);
    }
}

void Log::Debug(std::string_view line) { Write(LogLevel::Debug, line); }
void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::SetStderrLevel(LogLevel level)
{
    std::lock_guard lock(State().mutex);
    State().stderrLevel = level;
}

bool Log::OpenFile(const std::string& path)
{
    // Runs before the lock below because it takes the same mutex. A failed open therefore leaves
    // no log file at all, not the previous one.
    CloseFile();
    if (path.empty())
        return true;
    // The log lives in the data folder: a pipe put there must not hold the start.
    std::string why;
    const int fd = BoundedFile::OpenRegular(path, O_WRONLY | O_CREAT | O_APPEND, &why);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (!f) {
        // When fdopen fails the descriptor is still ours to close; on success fclose closes it
        // along with the stream.
        if (fd >= 0)
            ::close(fd);
        Error("[Log::OpenFile] cannot open " + path + (why.empty() ? "" : " (" + why + ")"));
        return false;
    }
    std::lock_guard lock(State().mutex);
    State().file = f;
    return true;
}

bool Log::OpenFileInDataDir()
{
    return OpenFile(Paths::Join(Paths::DataDir(), "seekcozy.log"));
}

void Log::CloseFile()
{
    std::lock_guard lock(State().mutex);
    if (State().file) {
        std::fclose(State().file);
        State().file = nullptr;
    }
}

void Log::AddSink(LogSink* sink)
{
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink)
{
    std::lock_guard lock(State().mutex);
    auto& v = State().sinks;
    // Drops every entry for this sink, even if added twice. As Write holds the mutex while calling
    // sinks, none is still inside this one once the call returns.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

} // namespace eng
