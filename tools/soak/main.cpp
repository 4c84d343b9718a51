// seekcozy_soak kill|faults [COUNT] [--game EXE] [--data-dir DIR] [--seed N] [--verbose]
// The game's soaks: see KillSoak and FaultSoak. Exit code 0 when every check held.
#include "FaultSoak.h"
#include "KillSoak.h"

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: seekcozy_soak kill|faults [COUNT] [--game EXE] [--data-dir DIR] [--seed N] [--verbose]\n"
                         "  kill COUNT    COUNT kill cycles (default 25)\n"
                         "  faults COUNT  COUNT levels with faults injected (default 50)\n");
    // 2 tells a bad command line apart from 1, which main returns when a soak fails.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string mode = argv[1];
    if (mode != "kill" && mode != "faults")
        return Usage();
    SoakOptions o;
    // Set before the arguments are read, so a COUNT given there still wins.
    o.count = mode == "kill" ? 25 : 50;
    o.gameExe = SEEKCOZY_APP_EXE;
    // The process id varies the dice between runs; --seed replaces it to repeat one.
    o.seed = static_cast<unsigned>(::getpid());
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i past the value so the loop won't read it as an option: with --seed at 2, i
        // becomes 3 and the loop resumes at 4. A flag that comes last gets an empty string.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--game") o.gameExe = next();
        else if (a == "--data-dir") o.dataDir = next();
        else if (a == "--seed") o.seed = static_cast<unsigned>(std::strtoul(next().c_str(), nullptr, 10));
        else if (a == "--verbose") o.verbose = true;
        else if (!a.empty() && std::isdigit(static_cast<unsigned char>(a[0]))) o.count = std::atoi(a.c_str());
        else return Usage();
    }
    // Catches a COUNT of 0; -5 has already been refused above, as it doesn't start with a digit.
    if (o.count <= 0)
        return Usage();
    // The process id in the path, as in seekcozy-soak-kill-4321/data, keeps simultaneous runs
    // apart.
    if (o.dataDir.empty()) {
        const auto base = std::filesystem::temp_directory_path() /
                          ("seekcozy-soak-" + mode + "-" + std::to_string(::getpid()));
        o.dataDir = (base / "data").string();
    }
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    std::printf("%s soak: %d %s, seed %u, data %s\n", mode.c_str(), o.count, mode == "kill" ? "cycles" : "levels", o.seed,
                o.dataDir.c_str());
    // Piped stdout is buffered, so without this the seed might not show until the soak ends.
    std::fflush(stdout);
    const bool ok = mode == "kill" ? KillSoak(o).Run() : FaultSoak(o).Run();
    std::printf("%s soak: %s\n", mode.c_str(), ok ? "PASSED" : "FAILED");
    return ok ? 0 : 1;
}
