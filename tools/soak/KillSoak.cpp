#include "KillSoak.h"

#include "GameProcess.h"
#include "SoakCommon.h"
#include "SoakDataCheck.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

// The game's log line when the local store has charged a payment: what a kill aimed at the coin flight
// waits for.
constexpr const char* kPaymentLine = "[StoreAgent] purchase of ";

int64_t FileSize(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

// Reads what the log gained since `from` (moved on to where the reading stopped, keeping enough to
// find a line cut between two reads).
bool PaymentLoggedSince(const std::string& path, int64_t& from)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(from);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find(kPaymentLine) != std::string::npos)
        return true;
    const int64_t keep = static_cast<int64_t>(std::char_traits<char>::length(kPaymentLine));
    from += std::max<int64_t>(0, static_cast<int64_t>(text.size()) - keep);
    return false;
}

} // namespace

bool KillSoak::Run()
{
    std::mt19937 rng(mOptions.seed);
    SoakDataCheck check(mOptions.dataDir);
    int problems = 0, levelsFinished = 0, earlyExits = 0, paymentKills = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int cycle = 1; cycle <= mOptions.count; ++cycle) {
        // A third of the kills are aimed: they come as soon as a payment is charged, while its coins
        // fly to the panel, the moment where a paid pack was once lost (or after 6 s without one).
        const bool aimAtPayment = std::uniform_int_distribution<int>(0, 2)(rng) == 0;
        const double killAfter = aimAtPayment ? 6.0 : std::uniform_real_distribution<double>(0.2, 3.0)(rng);
        std::vector<std::string> args = SoakGameArgs(mOptions.gameExe, mOptions.dataDir, 100000, mOptions.seed * 7919u + cycle);
        // The bot buys in the shop each run; now and then the store holds the payment as pending, so a
        // later run completes it at launch (a purchase of an earlier run), and a quick store makes more
        // of them land in the coin flight the kill may cut.
        args.insert(args.end(), {"--platform", "store.latency=0.1"});
        if (std::uniform_int_distribution<int>(0, 3)(rng) == 0)
            args.insert(args.end(), {"--platform", "store.pending=true"});
        const std::string logPath = mOptions.dataDir + "/seekcozy.log";
        int64_t logFrom = FileSize(logPath);
        GameProcess game;
        if (!game.Start(args,
                        mOptions.dataDir + "/../stderr.log")) {
            std::printf("kill soak: cycle %d: cannot start %s\n", cycle, mOptions.gameExe.c_str());
            return false;
        }
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(killAfter));
        bool open = true;
        bool aimedKill = false;
        while (open && std::chrono::steady_clock::now() < killAt) {
            std::vector<std::string> lines;
            const double left = std::chrono::duration<double>(killAt - std::chrono::steady_clock::now()).count();
            open = game.ReadLines(std::max(0.0, aimAtPayment ? std::min(left, 0.002) : left), lines);
            if (aimAtPayment && PaymentLoggedSince(logPath, logFrom)) {
                aimedKill = true;
                ++paymentKills;
                break;
            }
            for (const std::string& l : lines)
                levelsFinished += static_cast<int>(l.rfind("level ", 0) == 0);
        }
        if (!open && !aimedKill) {
            // The game ended by itself before the kill: that is a crash or a refusal to start.
            ++earlyExits;
            ++problems;
            std::printf("kill soak: cycle %d: the game ended by itself (exit %d) after less than %.2f s\n", cycle,
                        game.Wait(10.0), killAfter);
        }
        game.Kill();
        game.Wait(10.0);
        for (const std::string& p : check.Check()) {
            ++problems;
            std::printf("kill soak: cycle %d (killed after %.2f s): %s\n", cycle, killAfter, p.c_str());
        }
        if (mOptions.verbose || cycle % 50 == 0)
            std::printf("kill soak: cycle %d killed after %.2f s; level %d, sessions %lld, %lld journal lines\n", cycle,
                        killAfter, check.savedLevel(), static_cast<long long>(check.savedSessions()),
                        static_cast<long long>(check.journalLines()));
        std::fflush(stdout);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("kill soak: cycles=%d problems=%d early_exits=%d levels_finished=%d saved_level=%d sessions=%lld "
                "journal_lines=%lld coins_earned=%lld coins_spent=%lld torn_tails=%d journal_repairs_logged=%d "
                "paid_transactions=%d credited_transactions=%d kills_after_a_payment=%d seconds=%.0f\n",
                mOptions.count, problems, earlyExits, levelsFinished, check.savedLevel(),
                static_cast<long long>(check.savedSessions()), static_cast<long long>(check.journalLines()),
                static_cast<long long>(check.coinsEarned()), static_cast<long long>(check.coinsSpent()),
                check.tornTails(), check.journalRepairsLogged(), check.paidTransactions(), check.creditedTransactions(),
                paymentKills, seconds);
    return problems == 0;
}
