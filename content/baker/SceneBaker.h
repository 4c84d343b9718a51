#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "EmojiLibrary.h"
#include "Image.h"
#include "Rng.h"
#include "RoomLayout.h"
#include "SceneIndex.h"
#include "SceneSurvey.h"
#include "SceneTheme.h"
#include "SilhouetteSets.h"

namespace baker {

// Bakes one crime scene: paints the room, places the hidden objects, their patches and the clutter, traces the
// outlines, and writes the bundle (scene.json + PNGs) and a preview picture.
class SceneBaker {
public:
    struct Result {
        bool ok = false;
        std::string error;
        size_t bundleBytes = 0;
        size_t decodedTextureBytes = 0; // RGBA bytes of every picture in the bundle once decoded
        int hiddenCount = 0, passiveCount = 0, patchCount = 0;
        int maxOutlineVertices = 0;
        double leastVisibleShare = 1.0; // of the most covered hidden object: its pixels not under anything drawn later
        SceneSurvey::Figures survey;    // how hard the scene is to search
        // Where every object (furniture fronts aside) rests: the surface of `layout` it stands on and the size it got.
        struct Resting {
            std::string word;
            bool hidden;
            double x, y, size;
            int support;
        };
        std::vector<Resting> resting;
        RoomLayout layout;
        int attempts = 0; // plans tried until one met the bar
    };
    static constexpr int kPlanAttempts = 10;

    SceneBaker(const EmojiLibrary& emoji, uint64_t seed) : mEmoji(emoji), mSeed(seed) {}
    // Also write <dir>/<name>.outlines.png: the full-size picture with every hidden object's outline drawn on it.
    void SetOutlineDir(std::string dir) { mOutlineDir = std::move(dir); }

    // Writes <bundleDir>/<lower-case name> and, when previewPath is not empty, the preview PNG. The hidden objects
    // named in `inOpeningView` (lower-case words: the ones a level's pointing hand shows) are placed where the level
    // opens on every screen shape.
    Result Bake(const SceneTheme& theme, const SceneIndex::PairSet& silhouettePairs, const std::string& bundlePath,
                const std::string& previewPath, const std::set<std::string>& inOpeningView = {}) const;

    // The theme's silhouette sets, chosen so their outlines can be told apart (with what is still too alike).
    SilhouetteSets::Choice Silhouettes(const SceneTheme& theme, const SceneIndex::PairSet& silhouettePairs) const;

    // The words a theme needs from the emoji library (hidden objects, clutter, patch leaves).
    static std::vector<std::string> WordsFor(const SceneTheme& theme);
    static std::string BundleName(const std::string& sceneName);

private:
    Result BakeAttempt(const SceneTheme& theme, const SceneIndex::PairSet& silhouettePairs,
                       const std::string& bundlePath, const std::string& previewPath,
                       const std::set<std::string>& inOpeningView, const RoomLayout& layout, const Image& background,
                       Rng& rng) const;

    const EmojiLibrary& mEmoji;
    uint64_t mSeed;
    std::string mOutlineDir;
};

} // namespace baker
