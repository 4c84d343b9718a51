// The game leaves when it is told to, whatever the network is doing: a name lookup that never
// returns (offline), a server that takes the connection and never answers, a SIGTERM in the
// middle of play. Each run's deadline is generous: this guards a hang, not a speed (the speed is
// measured by hand and in the notes, not here).
#include "engine/core/Paths.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDeadlineSeconds = 20.0;

struct GameRun {
    bool exited = false;      // on its own, before the deadline
    int status = 0;
    std::string out;
};

// Runs the game headless with the given extra arguments; when `terminateOnLine` is set, sends
// SIGTERM once a line starting with it has been printed. A run past the deadline is killed.
GameRun RunGame(const std::vector<std::string>& extra, const char* preload, const char* terminateOnLine = nullptr)
{
    const std::string dir = eng::Paths::UseTemporaryDataDir();
    std::vector<std::string> args = {SEEKCOZY_APP_EXE, "--headless", "--seed", "3", "--data-dir", dir,
                                     "--content", SEEKCOZY_CONTENT_DIR};
    args.insert(args.end(), extra.begin(), extra.end());
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        freopen("/dev/null", "w", stderr);
        if (preload)
            setenv("LD_PRELOAD", preload, 1);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    GameRun run;
    bool terminated = false;
    const auto deadline = Clock::now() + std::chrono::duration<double>(kDeadlineSeconds);
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char buf[512];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n > 0)
                run.out.append(buf, static_cast<size_t>(n));
        }
        if (terminateOnLine != nullptr && !terminated &&
            (run.out.rfind(terminateOnLine, 0) == 0 ||
             run.out.find(std::string("\n") + terminateOnLine) != std::string::npos)) {
            kill(child, SIGTERM);
            terminated = true;
        }
        if (waitpid(child, &run.status, WNOHANG) == child) {
            run.exited = true;
            break;
        }
        if (Clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &run.status, 0);
            break;
        }
    }
    close(out[0]);
    return run;
}

// A local port that takes connections (the kernel completes them) and never says a word.
struct SilentServer {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    SilentServer()
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd, 16) == 0
            && getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port = ntohs(addr.sin_port);
    }
    ~SilentServer() { close(fd); }
};

}  // namespace

TEST(PromptExitTest, TheGameLeavesWhateverTheNetworkDoes)
{
    SilentServer silent;
    ASSERT_GT(silent.port, 0);
    const std::string silentUrl = "internet.probe_url=http://127.0.0.1:" + std::to_string(silent.port) + "/";
    const std::string hangingUrl = "internet.probe_url=http://probe.hang.test/";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        const char* terminateOnLine;
        const char* expectedOut;
    };
    const Case cases[] = {
        {"end of autoplay, name lookup hangs", {"--autoplay", "1", "--platform", hangingUrl}, nullptr, "autoplay: played=1"},
        {"end of autoplay, server never answers", {"--autoplay", "1", "--platform", silentUrl}, nullptr, "autoplay: played=1"},
        {"last of the frames, name lookup hangs", {"--frames", "240", "--platform", hangingUrl}, nullptr, nullptr},
        {"SIGTERM during play, name lookup hangs", {"--autoplay", "500", "--platform", hangingUrl}, "level ", "level "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameRun run = RunGame(c.args, SEEKCOZY_HANGING_RESOLVER, c.terminateOnLine);
        ASSERT_TRUE(run.exited) << "still running after " << kDeadlineSeconds << " s; printed:\n" << run.out;
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.out;
        if (c.expectedOut) {
            EXPECT_NE(run.out.find(c.expectedOut), std::string::npos) << run.out;
        }
    }
}
