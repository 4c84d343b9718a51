#pragma once
#include <string>
#include <vector>

#include "Color.h"
#include "RoomLayout.h"

namespace baker {

// One crime scene: its name, its story, the objects hidden in it (ten easy, ten medium, ten hard, in that order; the
// first five of each ten form layout 0, the last five layout 1, a mix layout 2), the clutter around them, and its look.
struct SceneTheme {
    enum class Recipe {
        Kitchen,
        Library,
        Garage,
        HotelRoom,
        Office,
        Alley,
        Attic,
        Train,
        Greenhouse,
        Museum,
        Bathroom,
        Warehouse,
        Diner,
        PawnShop,
        Laboratory,
        DressingRoom,
        WineCellar,
        Barbershop,
        ToyShop,
        HuntingCabin
    };

    std::string name;
    Recipe recipe;
    std::vector<std::string> hidden;
    std::vector<std::string> clutter;
    RoomLayout::WallStyle wallStyle;
    RoomLayout::FloorStyle floorStyle;
    Color wall, wallAccent, floor, floorAccent, ceiling, trim, furniture, fabric;
    Color warm, cold, ambient;
    std::string story; // the case the scene tells: what happened here

    static const std::vector<SceneTheme>& All();
    // Indices (0..9) within a difficulty's ten objects that make up a layout.
    static const std::vector<int>& LayoutMembers(int layout);
    static constexpr int kDifficulties = 3;
    static constexpr int kLayouts = 3;
    static constexpr int kItemsPerDifficulty = 10;
    static constexpr int kClutterKinds = 60; // kinds of clutter a scene draws from
};

} // namespace baker
