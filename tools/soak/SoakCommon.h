#pragma once

#include <string>
#include <vector>

// The game's command line for one soak run: headless, autoplay, its own data folder, and a web probe
// that answers from a local file so a soak never touches the network.
std::vector<std::string> SoakGameArgs(const std::string& exe, const std::string& dataDir, int levels, unsigned seed);
