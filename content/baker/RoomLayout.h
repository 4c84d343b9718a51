#pragma once
#include <string>
#include <vector>

#include "Color.h"
#include "Pen.h"

namespace baker {

// Everything a painted room is made of, in picture pixels (origin top-left, y down). Built per theme by
// RoomPainter::Plan, painted by RoomPainter::Paint, and read by the scene planner for the surfaces objects rest on.
struct RoomLayout {
    enum class WallStyle { Paint, Stripes, Bricks, Tiles, Planks, Panes, Marble, Concrete };
    enum class FloorStyle { Boards, Checker, Tiles, Concrete, Carpet, Cobbles, Marble };
    enum class Skin { Wood, Painted, Metal, Fabric, Stone, Crate, Porcelain };
    enum class LampKind { Pendant, Bulb, Floor, Desk, Street, Spot, Sconce, Neon };

    struct Block {           // a box standing on the floor or against the back wall, seen from the front
        double x, top, w, h; // front face
        double depth;        // 0..1 share of the way to the vanishing point the top face reaches
        Color color;
        Skin skin = Skin::Wood;
        int drawers = 0;   // rows of drawers or doors painted on the front
        bool legs = false; // a table: thin top slab on four legs
        bool open = false; // a cupboard with its door swung open: the inside and its middle board show
    };
    struct Shelf { // boards on the back wall; books fill part of them
        double x, y, w;
        Color color;
        double bookShare = 0.4;
        double depth = 26; // picture rows of the board's top face, seen from above the front edge
    };
    struct Window {
        double x, y, w, h;
        bool night = true;
        int panesX = 2, panesY = 2;
        bool onLeftWall = false;
    };
    struct SideShelf { // a board along a side wall, level with `row` on the back wall, running towards the viewer
        bool right;
        double row;    // picture row where its wall line meets the back corner
        double x0, x1; // picture columns it spans
        Color color;
    };
    struct Lamp {
        LampKind kind;
        double x, y; // where the light comes from
        double radius;
        Color color;
        double strength;
    };
    struct Frame {
        double x, y, w, h;
        Color color;
        bool curtain = false; // a hanging shower curtain instead of a framed picture
    };
    struct Support { // a surface objects can stand on: their bottom goes between yBack and yFront
        double x0, x1, yBack, yFront;
        double weight;
        bool floor = false;
        double depthRow =
            0; // picture row of the floor under the surface (for drawing order); the floor uses its own row
        bool shelf = false; // a wall board: holds what a hand puts on a shelf, never the heavy things
    };

    int width = 2048, height = 1536;
    Point vp; // vanishing point
    double backLeft, backRight, backTop, backBottom;
    WallStyle wallStyle = WallStyle::Paint;
    FloorStyle floorStyle = FloorStyle::Boards;
    Color wall, wallAccent, floor, floorAccent, ceiling, trim;
    Color ambient;        // light multiplier far from any lamp
    bool outdoor = false; // the alley: no ceiling, sky above the back wall
    bool slantedCeiling = false;
    std::vector<Block> blocks;
    std::vector<Shelf> shelves;
    std::vector<SideShelf> sideShelves;
    std::vector<Window> windows;
    std::vector<Lamp> lamps;
    std::vector<Frame> frames;
    std::vector<Support> supports;
    bool rug = false;
    Color rugColor;
    Point chalkAt; // centre of the chalk outline on the floor
    double chalkScale = 1.0;
    double chalkAngle = 0.0;
    std::vector<Point> markers; // evidence tents on the floor
    bool tapeLeft = true;       // the police tape crosses a near corner
    std::string caption;        // word painted on a sign or door, may be empty

    // True when a point lies on the front face of a piece of furniture (or just below it): an object resting on the
    // floor there would stand behind the piece and cannot be seen.
    bool BehindFurniture(double x, double y) const
    {
        for (const Block& b : blocks)
            if (x > b.x - 10 && x < b.x + b.w + 10 && y > b.top - 2 && y < b.top + b.h + 16)
                return true;
        return false;
    }

    // Pieces standing in the room (not flat against the back wall) hide what is behind their front face; tables on
    // legs do not, one can see under them.
    bool Hides(const Block& b) const { return !b.legs && !b.open && b.top + b.h > backBottom + 2; }
    // The hiding piece whose front face holds the point, or none.
    const Block* FrontAt(double x, double y) const
    {
        for (const Block& b : blocks)
            if (Hides(b) && x >= b.x && x <= b.x + b.w && y >= b.top && y <= b.top + b.h)
                return &b;
        return nullptr;
    }

    // Perspective scale on a side wall at picture column x: 1 at the back corner, growing towards the viewer.
    double SideScale(bool right, double x) const { return (x - vp.x) / ((right ? backRight : backLeft) - vp.x); }
    // Picture row of the wall line of a side board at column x.
    double SideRow(const SideShelf& s, double x) const { return vp.y + (s.row - vp.y) * SideScale(s.right, x); }

    // Left and right end of the floor at picture row y (the side walls start beyond them).
    double FloorLeft(double y) const { return vp.x + (backLeft - vp.x) * (y - vp.y) / (backBottom - vp.y); }
    double FloorRight(double y) const { return vp.x + (backRight - vp.x) * (y - vp.y) / (backBottom - vp.y); }
};

} // namespace baker
