#pragma once
#include <string>
#include <vector>

namespace baker {

// How the level table climbs: difficulty rising across the levels with easier ones between, and a scene's item set
// (scene, difficulty, layout) not coming back too soon.
class LevelProgression {
public:
    struct Level {
        int lvl = 0;
        std::string scene;
        int diff = 0, layout = 0;
    };
    struct Figures {
        int levels = 0;
        int smallestGap = 0;            // levels between two plays of one item set; 0 when none repeats
        int gapLevel = 0;               // the later level of that closest pair
        std::vector<double> blockMeans; // mean difficulty of each block of kBlock levels
        std::vector<int> breathers;     // per block: levels at least kBreatherDrop easier than the block's mean
    };

    static constexpr int kMinGap = 41; // none of the 40 levels before may have the same set
    static constexpr int kBlock = 50;
    static constexpr double kBreatherDrop = 0.5;
    static constexpr int kMinBreathers = 3;
    static constexpr double kMinClimb = 1.0; // last block's mean over the first one's

    // Levels in any order; they are sorted by number.
    static Figures Measure(std::vector<Level> levels);
    // One line per rule the table breaks; empty when it climbs as it should.
    static std::vector<std::string> Shortfalls(const Figures& f);
    static std::string Summary(const Figures& f);
};

} // namespace baker
