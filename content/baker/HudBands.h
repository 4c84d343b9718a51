#pragma once

namespace baker {

// The rows of a scene picture the level HUD's bars cover at the default zoom, in scene units (y up from the
// picture's bottom edge). It mirrors the level HUD: a top and a bottom bar of fixed canvas height on a canvas
// 1080 units wide, the gameplay camera showing the picture's whole height on the whole screen, and the picture
// raised by half the difference of the bars. A hint moves the camera at the default zoom, so an object under a
// bar stays under it: hidden objects must keep out of these rows.
class HudBands {
public:
    static constexpr double kCanvasWidth = 1080;
    static constexpr double kTopBar = 190;    // canvas units, the top container of the level HUD
    static constexpr double kBottomBar = 250; // canvas units, the bottom container
    static constexpr double kPictureHeight = 1536;
    // Screen height over width of the squattest screen the game is laid out for (4:3). The canvas keeps its
    // width, so every taller screen (up to 19.5:9 phones) has a taller canvas whose bars cover less of the picture.
    static constexpr double kSquattestScreen = 4.0 / 3.0;

    double coveredAbove = kPictureHeight; // rows above this are under the top bar
    double coveredBelow = 0;              // rows below this are under the bottom bar

    // `insetTop` and `insetBottom` are a notched phone's safe-area insets in canvas units: the bars move in by
    // that much (the HUD keeps out of the notch and the home bar) while the picture stays where it was.
    static constexpr HudBands ForScreen(double heightOverWidth, double insetTop = 0, double insetBottom = 0)
    {
        const double unitsPerCanvasUnit = kPictureHeight / (kCanvasWidth * heightOverWidth);
        const double raise = (kBottomBar - kTopBar) * 0.5;
        HudBands bands;
        bands.coveredAbove = kPictureHeight - (kTopBar + insetTop) * unitsPerCanvasUnit - raise;
        bands.coveredBelow = (kBottomBar + insetBottom) * unitsPerCanvasUnit - raise;
        return bands;
    }
    // The rows clear on both screens.
    constexpr HudBands And(const HudBands& other) const
    {
        HudBands bands;
        bands.coveredAbove = coveredAbove < other.coveredAbove ? coveredAbove : other.coveredAbove;
        bands.coveredBelow = coveredBelow > other.coveredBelow ? coveredBelow : other.coveredBelow;
        return bands;
    }
    // The rows a bar covers on some supported screen shape.
    static constexpr HudBands Supported() { return ForScreen(kSquattestScreen); }

    constexpr bool Clear(double lowestRow, double highestRow) const
    {
        return lowestRow >= coveredBelow && highestRow <= coveredAbove;
    }
};

} // namespace baker
