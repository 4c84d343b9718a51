#pragma once
// Collects every log line written while it lives; for tests.
#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace eng {

class LogCapture : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    // quiet: keep captured lines off stderr while capturing.
    explicit LogCapture(bool quiet = false);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view line) override;

    std::vector<Line> Lines() const;
    // Number of lines containing the text (at the given level or any level when level is null).
    int Count(std::string_view text) const;
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear();

private:
    mutable std::mutex mMutex;
    std::vector<Line> mLines;
    bool mQuiet;
};

} // namespace eng
