#pragma once
#include <cstdint>
#include <string>

namespace baker {

// One run of the baker: validate the text resources, bake what changed (scenes, UI art, audio), copy the
// resources, report figures. Returns the process exit code.
class ContentBake {
public:
    struct Options {
        std::string resourcesDir; // content/resources in the source tree
        std::string contentDir;   // the game's content folder
        std::string workDir;      // stamps and the art sheet (not shipped)
        std::string emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
        std::string clipartDir = "/usr/share/openclipart/svg"; // Debian's openclipart-svg
        std::string selfPath;                                  // the baker's own executable, part of every stamp
        std::string onlyScene;
        uint64_t seed = 20261222;
        int jobs = 2;
        bool force = false;
        bool validateOnly = false;
        bool outlines = false; // debug pictures of the hit outlines in <work>/outlines
    };
    static int Run(const Options& options);
};

} // namespace baker
