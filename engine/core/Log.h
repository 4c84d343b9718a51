#pragma once
// Plain log lines ("[Tag] text") to stderr and, once opened, to a file in the data folder.
// Safe to call from any thread.
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Log {
public:
    static void Debug(std::string_view line);
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Lines below this level are not printed to stderr (sinks and the file still get everything
    // from Info up; Debug only reaches sinks). Default: Info.
    static void SetStderrLevel(LogLevel level);
    // Appends to this file from now on; an empty path closes it. Returns false when it cannot be opened.
    static bool OpenFile(const std::string& path);
    // The game's log file: "seekcozy.log" in the data folder.
    static bool OpenFileInDataDir();
    static void CloseFile();

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);

    static const char* LevelName(LogLevel level);
};

} // namespace eng
