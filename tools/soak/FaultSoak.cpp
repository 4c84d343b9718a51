/*
 * Runs the game as one child process after another over the same data folder until the wanted
 * number of levels is finished or a problem turns up. Each pass picks a kill point, starts the
 * game for the levels still to play, reads its output until the pipe closes, then collects the
 * exit code and runs the data checks. Progress is known only from the report lines the game
 * prints. The SoakDataCheck object lives outside the loop, so it can compare the folder with what
 * it saw after earlier runs.
 */
#include "FaultSoak.h"

#include "GameProcess.h"
#include "SoakCommon.h"
#include "SoakDataCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <cstdlib>

namespace {

constexpr double kSilenceLimitSeconds = 120.0; // real seconds without a level; the game's own watchdog is stricter

// Reads the number after " key=" in a report line, or 0 when the key is absent. The leading space
// keeps a key from matching the tail of a longer one: "peak_kb" is not found in "
// rss_peak_kb=2048".
long Field(const std::string& line, const char* key)
{
    const std::string k = std::string(" ") + key + "=";
    const size_t at = line.find(k);
    return at == std::string::npos ? 0 : std::strtol(line.c_str() + at + k.size(), nullptr, 10);
}

} // namespace

bool FaultSoak::Run()
{
    std::mt19937 rng(mOptions.seed);
    SoakDataCheck check(mOptions.dataDir);
    int problems = 0, levels = 0, runs = 0, kills = 0;
    long firstLevelPeakKb = 0, maxPeakKb = 0;
    double worstRunRatio = 0.0;
    const auto started = std::chrono::steady_clock::now();
    while (levels < mOptions.count && problems == 0) {
        ++runs;
        const int remaining = mOptions.count - levels;
        int killAfterLevels = std::uniform_int_distribution<int>(40, 60)(rng);
        // A short soak (CI's) still has its kill and resume, half-way.
        if (runs == 1 && remaining <= killAfterLevels && remaining >= 4)
            killAfterLevels = remaining / 2;
        // The run is killed only if levels would remain after it, so the last run can end by
        // itself. With 20 levels to play, the draw of 40 to 60 is replaced by 10: run 1 is killed
        // after 10 levels, and run 2 has at most 10 left and plays them out.
        const bool killThisRun = remaining > killAfterLevels;
        // The run number goes into both seeds, so a resumed run does not repeat the random
        // sequence of the run before it.
        std::vector<std::string> args = SoakGameArgs(mOptions.gameExe, mOptions.dataDir, remaining, mOptions.seed * 104729u + runs);
        args.push_back("--faults");
        args.push_back(std::to_string(mOptions.seed * 31u + runs));
        GameProcess game;
        if (!game.Start(args, mOptions.dataDir + "/../stderr.log")) {
            std::printf("fault soak: cannot start %s\n", mOptions.gameExe.c_str());
            return false;
        }
        int levelsThisRun = 0;
        auto lastLevelAt = std::chrono::steady_clock::now();
        // The default time point means that no kill is scheduled yet.
        std::chrono::steady_clock::time_point killAt{};
        bool open = true, killed = false, reportedFailure = false;
        // The loop ends when the output closes, not when the kill is sent, so levels reported just
        // before the kill still count.
        while (open) {
            std::vector<std::string> lines;
            open = game.ReadLines(0.05, lines);
            const auto now = std::chrono::steady_clock::now();
            for (const std::string& l : lines) {
                if (l.rfind("soak: level=", 0) == 0) {
                    ++levels;
                    ++levelsThisRun;
                    lastLevelAt = now;
                    const long peak = Field(l, "rss_peak_kb"), first = Field(l, "first_level_peak_kb");
                    // The first level's peak is kept from the first run that reports one; the
                    // summary divides the highest peak of all runs by it.
                    if (firstLevelPeakKb == 0)
                        firstLevelPeakKb = first;
                    maxPeakKb = std::max(maxPeakKb, peak);
                    // Every run is a new process, so its peak is also compared with its own first
                    // level. 300000 kB after a first level of 200000 kB gives 1.5.
                    if (first > 0)
                        worstRunRatio = std::max(worstRunRatio, static_cast<double>(peak) / static_cast<double>(first));
                    if (mOptions.verbose)
                        std::printf("%s\n", l.c_str());
                } else if (l.rfind("soak: FAIL", 0) == 0) {
                    ++problems;
                    reportedFailure = true;
                    // The failure belongs to the level in progress, hence one more than the levels
                    // finished.
                    std::printf("fault soak: run %d, level %d of the run: %s\n", runs, levelsThisRun + 1, l.c_str());
                }
            }
            // The kill is set once per run, up to 0.3 s after the level that reached the
            // threshold, so that it lands at varying points of the game's work.
            if (killThisRun && levelsThisRun >= killAfterLevels && killAt == std::chrono::steady_clock::time_point{})
                killAt = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(std::uniform_real_distribution<double>(0.0, 0.3)(rng)));
            if (killAt != std::chrono::steady_clock::time_point{} && now >= killAt && !killed) {
                game.Kill();
                killed = true;
                ++kills;
            }
            // Only a finished level resets this clock, so a game that keeps printing other lines
            // still counts as hung. Start-up time is included.
            if (std::chrono::duration<double>(now - lastLevelAt).count() > kSilenceLimitSeconds) {
                ++problems;
                std::printf("fault soak: run %d: no level finished for %.0f s (hang)\n", runs, kSilenceLimitSeconds);
                game.Kill();
                killed = true;
            }
        }
        const int code = game.Wait(30.0);
        // A failure the game reported itself is already counted, so its exit code is not counted
        // again. A process that outlasts the wait gives -1 and is a problem here.
        if (!killed && code != 0 && !reportedFailure) {
            ++problems;
            std::printf("fault soak: run %d ended with exit code %d after %d levels\n", runs, code, levelsThisRun);
        }
        // A clean exit is not enough: the game must also have played all the levels it was asked
        // for.
        if (!killed && code == 0 && levelsThisRun < remaining) {
            ++problems;
            std::printf("fault soak: run %d stopped after %d of %d levels\n", runs, levelsThisRun, remaining);
        }
        for (const std::string& p : check.Check()) {
            ++problems;
            std::printf("fault soak: after run %d: %s\n", runs, p.c_str());
        }
        std::printf("fault soak: run %d: %d levels, %s; %d levels in all\n", runs, levelsThisRun,
                    killed ? "killed" : "ended", levels);
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("fault soak: levels=%d runs=%d kills=%d problems=%d saved_level=%d journal_lines=%lld "
                "coins_earned=%lld coins_spent=%lld first_level_peak_kb=%ld max_peak_kb=%ld ratio_to_first=%.3f "
                "worst_run_ratio=%.3f seconds=%.0f\n",
                levels, runs, kills, problems, check.savedLevel(), static_cast<long long>(check.journalLines()),
                static_cast<long long>(check.coinsEarned()), static_cast<long long>(check.coinsSpent()),
                firstLevelPeakKb, maxPeakKb,
                firstLevelPeakKb > 0 ? static_cast<double>(maxPeakKb) / static_cast<double>(firstLevelPeakKb) : 0.0,
                worstRunRatio, seconds);
    return problems == 0 && levels >= mOptions.count;
}
