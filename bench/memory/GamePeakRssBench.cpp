// Peak resident size of the whole game as a player runs it: the game program started as a child,
// the start screen and level 1 played by the autoplay bot at 1080x1920, headless and in a window
// (as it opens by default, with the software renderer and with OpenGL asked for). The figure is
// the child's peak RSS as the kernel counts it (what `time -v` reports), against a floor measured
// in the same run: the bytes of the pixels on screen plus the decoded room picture of level 1, the
// least a frame of it needs.
// The windowed cases need a display; on a machine without one:
//   xvfb-run -s "-screen 0 1080x1920x24" build/bench/bench_memory --benchmark_filter=Game
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetBundle.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
// A level at autoplay speed takes well under a minute in a window; past this the child is stuck.
constexpr auto kChildLimit = std::chrono::minutes(3);

// The window as it opens by default, with the software renderer asked for, and with OpenGL asked for
// (which the default leaves out on a machine without a GPU, where it runs on the CPU).
enum class Mode { Headless, WindowDefault, WindowSoftware, WindowOpenGl };

double FloorMiB()
{
    static const double floor = [] {
        const double screen = double(kWidth) * kHeight * 4;
        const std::string path = std::string(SEEKCOZY_CONTENT_DIR) + "/bundles/crimescenes/kitchen";
        const auto bundle = eng::AssetBundle::LoadFromFile(path);
        const auto bytes = bundle ? bundle->ReadFile("background.pix") : std::nullopt;
        const auto picture = bytes ? eng::Texture::LoadFromMemory(*bytes, "background.pix") : nullptr;
        if (!picture) return 0.0;
        return (screen + double(picture->width()) * picture->height() * 4) / (1024.0 * 1024.0);
    }();
    return floor;
}

struct ChildRun {
    bool ok = false;
    std::string why;
    double peakMiB = 0.0;
};

ChildRun RunGame(Mode mode)
{
    ChildRun run;
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("seekcozy-rss-" + std::to_string(getpid()) + "-" +
                                                  std::to_string(static_cast<int>(mode)));
    std::filesystem::remove_all(dataDir);
    std::vector<std::string> args = {SEEKCOZY_GAME_EXE, "--data-dir", dataDir.string(), "--size",
                                     std::to_string(kWidth) + "x" + std::to_string(kHeight), "--autoplay", "1"};
    if (mode == Mode::Headless) args.push_back("--headless");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("SDL_RENDER_DRIVER=", 0) != 0) env.emplace_back(*e);
    if (mode == Mode::WindowSoftware) env.emplace_back("SDL_RENDER_DRIVER=software");
    if (mode == Mode::WindowOpenGl) env.emplace_back("SDL_RENDER_DRIVER=opengl");
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        run.why = std::string("cannot start ") + argv[0];
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + kChildLimit;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        if (done < 0) {
            run.why = "lost the game's process";
            return run;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            run.why = "the game did not finish level 1 in time";
            std::filesystem::remove_all(dataDir);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::filesystem::remove_all(dataDir);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.why = "the game ended with status " + std::to_string(status);
        return run;
    }
    run.ok = true;
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
    return run;
}

void BM_GamePeakRss(benchmark::State& state)
{
    eng::Log::SetStderrLevel(eng::LogLevel::Error);
    const Mode mode = static_cast<Mode>(state.range(0));
    if (mode != Mode::Headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run -s \"-screen 0 1080x1920x24\"");
        return;
    }
    const double floor = FloorMiB();
    if (floor <= 0.0) {
        state.SkipWithError("cannot decode level 1's room picture for the floor");
        return;
    }
    ChildRun run;
    for (auto _ : state) {
        run = RunGame(mode);
        if (!run.ok) {
            state.SkipWithError(run.why.c_str());
            return;
        }
    }
    state.counters["peak_rss_MiB"] = run.peakMiB;
    state.counters["floor_MiB"] = floor;
    state.counters["ratio"] = run.peakMiB / floor;
    static const char* const kNames[] = {"headless", "window, default renderer", "window, software renderer",
                                         "window, OpenGL asked for"};
    state.SetLabel(kNames[state.range(0)]);
}

}  // namespace

BENCHMARK(BM_GamePeakRss)
    ->Arg(static_cast<int>(Mode::Headless))
    ->Arg(static_cast<int>(Mode::WindowDefault))
    ->Arg(static_cast<int>(Mode::WindowSoftware))
    ->Arg(static_cast<int>(Mode::WindowOpenGl))
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
