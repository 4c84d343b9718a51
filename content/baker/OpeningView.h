#pragma once
#include "HudBands.h"

namespace baker {

// The part of a scene picture a level opens on, in scene units (y up from the picture's bottom edge), on every
// screen shape the game is laid out for. The gameplay camera starts centred on the picture at the default zoom,
// which shows the whole picture height: the narrowest screen (19.5:9) sees only a centre strip as wide as that
// height times 9/19.5, and the squattest (4:3) loses the most rows under the HUD's bars (HudBands). What the first
// level's pointing hand shows the player must lie inside both, or the hand points off the screen. A notched phone
// moves the HUD's bars in by its safe-area insets and so hides more rows than the same screen without a notch: the
// rows are the ones clear on a typical one too.
class OpeningView {
public:
    static constexpr double kNarrowestScreen = 19.5 / 9.0; // height over width
    // kept clear of the screen's edge, so the hand and its tap ripple show whole around the object
    static constexpr double kEdgeMargin = 24;
    // A typical notched phone held upright, in logical pixels: the notch's inset at the top, the home bar's at
    // the bottom. Wider notches are rare; a squatter screen with a notch would be rarer still.
    static constexpr double kNotchedWidth = 390, kNotchedHeight = 844;
    static constexpr double kNotchInset = 47, kHomeBarInset = 34;

    static constexpr HudBands NotchedPhone()
    {
        const double canvasUnitsPerPixel = HudBands::kCanvasWidth / kNotchedWidth;
        return HudBands::ForScreen(kNotchedHeight / kNotchedWidth, kNotchInset * canvasUnitsPerPixel,
                                   kHomeBarInset * canvasUnitsPerPixel);
    }

    double left = 0, right = 0; // columns the narrowest screen shows
    HudBands rows = HudBands::Supported();

    static constexpr OpeningView ForScene(double sceneWidth, const HudBands& bands = HudBands::Supported())
    {
        const double halfWidth = HudBands::kPictureHeight * 0.5 / kNarrowestScreen;
        OpeningView view;
        view.left = sceneWidth * 0.5 - halfWidth + kEdgeMargin;
        view.right = sceneWidth * 0.5 + halfWidth - kEdgeMargin;
        view.rows = bands.And(NotchedPhone());
        return view;
    }

    constexpr bool Holds(double x0, double x1, double lowestRow, double highestRow) const
    {
        return x0 >= left && x1 <= right && rows.Clear(lowestRow, highestRow);
    }
};

} // namespace baker
