/*
 * Builds the argument list the soaks start the game with, first creating the probe file if it does
 * not exist.
 */
#include "SoakCommon.h"

#include <filesystem>
#include <fstream>

std::vector<std::string> SoakGameArgs(const std::string& exe, const std::string& dataDir, int levels, unsigned seed)
{
    // For the data folder "/tmp/soak/data" this is "/tmp/soak/probe-target", outside the folder
    // that the data checks search.
    const std::string probe = (std::filesystem::path(dataDir).parent_path() / "probe-target").string();
    if (!std::filesystem::exists(probe))
        std::ofstream(probe) << "online\n";
    return {exe,
            "--headless",
            "--autoplay",
            std::to_string(levels),
            "--seed",
            std::to_string(seed),
            "--data-dir",
            dataDir,
            "--platform",
            "internet.probe_url=file://" + probe};
}
