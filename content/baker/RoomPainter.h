#pragma once
#include "Image.h"
#include "Rng.h"
#include "RoomLayout.h"
#include "SceneTheme.h"

namespace baker {

// Paints a crime-scene room: walls and floor in one-point perspective, furniture blocks, shelves, windows, lamps,
// the chalk outline, evidence markers and police tape, then the light (warm lamps, cold windows) and a vignette.
class RoomPainter {
public:
    // Decides where everything goes for a theme; deterministic for the generator's state.
    static RoomLayout Plan(const SceneTheme& theme, Rng& rng);
    // The finished background picture.
    static Image Paint(const RoomLayout& layout, Rng& rng);
    // How much light reaches a point of the picture (0..1 per channel), vignette included; objects placed on the
    // picture are tinted with it so they sit in the room's light instead of glowing on top of it.
    static Color LightAt(const RoomLayout& layout, double x, double y);
};

} // namespace baker
