#pragma once
#include <string>
#include <vector>

#include "Image.h"

namespace baker {

// Measures how hard a baked scene is to search, from what the player will see: the pictures where they are drawn
// and in their drawing order. The baker surveys every scene it writes and refuses one below the bar; the content
// tests survey the shipped bundles the same way.
class SceneSurvey {
public:
    enum class Kind { Hidden, Clutter, Front, Patch };
    struct Object {
        Kind kind = Kind::Clutter;
        std::string word;
        int difficulty = 0;       // hidden objects: 1..3
        std::vector<int> layouts; // hidden objects: the layouts (0..2) whose set holds it
        double left = 0, top = 0; // picture pixels, y down
        int order = 0;            // drawing order: higher is drawn later
        const Image* image = nullptr;
        int pictureHeight = 1536; // of the scene picture, for its upper half
    };
    struct Item {
        std::string word;
        int difficulty = 0;
        std::vector<int> layouts;
        double size = 0;         // longest side of its visible pixels, scene units
        double screenArea = 0;   // its opaque pixels at the default zoom on a 9:16 screen, in screen points
        double visibleShare = 1; // share of its pixels nothing drawn later covers
        int distractors = 0;     // clutter within two of its sizes
        int lookalikes = 0;      // of those, the ones of similar colour or outline
        bool covered = false;    // partly covered by a patch, clutter or a furniture front
        bool needsZoom = false;  // too small on screen, or too covered, to be sure of without zooming in
    };
    // A surface objects may rest on (picture pixels, y down): their bottom lies between its two rows.
    struct Surface {
        double x0, x1, yBack, yFront;
    };
    struct Figures {
        int clutter = 0;
        int kinds = 0;     // different words among the clutter
        int maxCopies = 0; // pieces of the most repeated clutter word
        std::string mostCopied;
        double upperShare = 0; // share of hidden objects and clutter resting in the upper half of the picture
        int offSurface = -1;   // objects whose bottom touches none of the surfaces (-1: surfaces not given)
        std::vector<std::string> floating; // their words
        std::vector<Item> items;
        double medianArea[4] = {0, 0, 0, 0}; // by difficulty 1..3
        double coveredShare[4] = {0, 0, 0, 0};
        int needZoom[4] = {0, 0, 0, 0};
        int fewestDistractors = 0;
        int itemsWithoutLookalike = 0;
    };

    // The bar a shipped scene meets.
    static constexpr int kMinClutter = 60;
    static constexpr int kMinKinds = 40;
    static constexpr int kMaxCopies = 3;
    static constexpr double kMinUpperShare = 0.3;
    static constexpr int kMinDistractors = 3;
    static constexpr double kMaxHardToEasyArea = 0.5;
    static constexpr double kMinCoveredShare = 0.4;
    // Screen points per scene unit at the default zoom on a 1080x1920 (9:16) screen: the camera shows the picture's
    // whole height.
    static constexpr double kScreenScale = 1920.0 / 1536.0;
    // Visible less than this share counts as covered.
    static constexpr double kCoveredBelow = 0.95;
    // An object whose visible pixels would fit in a square this many screen points wide wants a zoom.
    static constexpr double kZoomSide = 62;

    // `surfaces` (optional) are where objects may rest; without them nothing is counted as off a surface.
    static Figures Measure(const std::vector<Object>& objects, const std::vector<Surface>* surfaces = nullptr);
    // How far (picture pixels) an object's solid bottom may lie from its surface's rows: the soft edge of its
    // picture and a slight tilt.
    static constexpr double kRestTolerance = 14;
    // One line per bar the figures miss, "<scene>: ..."; empty when the scene is good enough.
    static std::vector<std::string> Shortfalls(const std::string& scene, const Figures& f);
    // "clutter 66, distractors >= 3, ..." for the bake log.
    static std::string Summary(const Figures& f);
};

} // namespace baker
