#pragma once

#include <string>
#include <vector>

// Which scene bundles the coming levels need, as the level tables say: the addresses the bundle
// loader will fetch for the level being played and for the next ones. A browser page keeps these
// at hand for offline play. Levels past the hand-made tables are drawn at random when they come,
// so no bundle can be named for them in advance.
class NextLevelBundles {
public:
    static constexpr int Ahead = 3;

    // The level being played first, then up to `ahead` levels after it; no address twice.
    static std::vector<std::string> Addresses(int ahead = Ahead);
};
