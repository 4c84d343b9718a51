#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// The game run as a child process whose standard output is read line by line; its standard error
// goes to a file so nothing blocks on a full pipe.
class GameProcess
{
public:
    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Start(const std::vector<std::string>& argv, const std::string& stderrPath);
    // Lines that arrived within timeoutSeconds (possibly none); false once the output is closed.
    bool ReadLines(double timeoutSeconds, std::vector<std::string>& lines);
    void Kill();  // SIGKILL
    // Waits for the end; the exit code, or 128 + the signal that ended it, or -1 after timeoutSeconds
    // (the process is then killed).
    int Wait(double timeoutSeconds);
    bool running() const { return mPid > 0 && !mExited; }

private:
    pid_t mPid = -1;
    int mOut = -1;
    std::string mPartial;
    bool mExited = false;
    int mStatus = 0;
};
