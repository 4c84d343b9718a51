/*
 * Starts a program with its standard output on a pipe, cuts that output into lines, and ends and
 * reaps the process. Start comes first; ReadLines is then called until it returns false, and Wait
 * collects the status. Kill only sends the signal, so a Wait must follow it to reap the child.
 */
#include "GameProcess.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

GameProcess::~GameProcess()
{
    if (running()) {
        Kill();
        Wait(10.0);
    }
    if (mOut >= 0)
        ::close(mOut);
}

bool GameProcess::Start(const std::vector<std::string>& argv, const std::string& stderrPath)
{
    int pipeFds[2];
    // Close-on-exec keeps the original descriptors out of the game; the copies dup2 makes do not
    // carry the flag and stay open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    mPid = ::fork();
    // If execv fails the child exits with 127. Start has returned true by then, so the failure
    // shows up only in Wait.
    if (mPid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL); // the game never outlives its soak
        ::dup2(pipeFds[1], STDOUT_FILENO);
        if (err >= 0)
            ::dup2(err, STDERR_FILENO);
        ::execv(args[0], args.data());
        std::perror("execv");
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent's write end is now closed; had it stayed open, read would never see the end of
    // the output.
    if (err >= 0)
        ::close(err);
    if (mPid < 0) {
        ::close(pipeFds[0]);
        return false;
    }
    mOut = pipeFds[0];
    mExited = false;
    mPartial.clear();
    return true;
}

// Does at most one read per call. A timeout returns true with no lines added, so true does not
// mean that there was output.
bool GameProcess::ReadLines(double timeoutSeconds, std::vector<std::string>& lines)
{
    if (mOut < 0)
        return false;
    pollfd p{mOut, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(timeoutSeconds * 1000));
    if (ready <= 0)
        return true;
    char buffer[8192];
    const ssize_t n = ::read(mOut, buffer, sizeof buffer);
    if (n <= 0) {
        ::close(mOut);
        mOut = -1;
        // Text left without a newline is handed over as the last line.
        if (!mPartial.empty())
            lines.push_back(mPartial);
        mPartial.clear();
        return false;
    }
    mPartial.append(buffer, static_cast<size_t>(n));
    // "ab\ncd" yields "ab", while "cd" waits in mPartial for the next read.
    for (size_t nl; (nl = mPartial.find('\n')) != std::string::npos;) {
        lines.push_back(mPartial.substr(0, nl));
        mPartial.erase(0, nl + 1);
    }
    return true;
}

void GameProcess::Kill()
{
    // Once the child is reaped its pid may belong to another process, so no signal is sent then.
    if (running())
        ::kill(mPid, SIGKILL);
}

int GameProcess::Wait(double timeoutSeconds)
{
    if (mPid <= 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!mExited) {
        std::vector<std::string> ignored;
        // A child blocked on a full pipe could never exit; the lines read here are dropped.
        if (mOut >= 0)
            ReadLines(0.0, ignored); // keep the pipe drained
        const pid_t r = ::waitpid(mPid, &mStatus, WNOHANG);
        if (r == mPid) {
            mExited = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, &mStatus, 0);
            mExited = true;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(mStatus))
        return WEXITSTATUS(mStatus);
    // A child ended by SIGKILL gives 128 + 9 = 137.
    if (WIFSIGNALED(mStatus))
        return 128 + WTERMSIG(mStatus);
    return -1;
}
