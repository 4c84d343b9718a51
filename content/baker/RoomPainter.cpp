/*
 * Lays out a themed room in one-point perspective and paints it in layers. Plan calls Geometry
 * first, which fixes the back wall and the vanishing point, then adds furniture, boards, lamps and
 * the surfaces objects may rest on, and ends by filling bare upper wall. Paint turns the finished
 * layout into an image, from the walls forward to the light and the dark corners; LightAt repeats
 * the lamp and vignette sums for a single point. Plan and Paint take their variation from the
 * caller's Rng in a fixed order, so adding, dropping or moving a draw changes everything drawn
 * after it for the same seed.
 */
#include "RoomPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Pen.h"

namespace baker {

namespace {

using Block = RoomLayout::Block;
using Skin = RoomLayout::Skin;
using LampKind = RoomLayout::LampKind;
using Support = RoomLayout::Support;

// Moves p by the share k of its way to the vanishing point, which is how depth is expressed here:
// 0 stays, 1 arrives. From (100, 1000) towards (1000, 600), k = 0.1 gives (190, 960).
Point Toward(const Point& p, const Point& vp, double k) { return {p.x + (vp.x - p.x) * k, p.y + (vp.y - p.y) * k}; }

// Floor x of the ray from the vanishing point through (xBack, backBottom), at picture row y.
double FloorX(const RoomLayout& L, double xBack, double y)
{
    // At backBottom this returns xBack itself, and the offset from the vanishing point grows in
    // proportion to the rows below it. With the point at (1000, 600) and the wall foot at 900,
    // xBack 400 lands at -200 on row 1200.
    return L.vp.x + (xBack - L.vp.x) * (y - L.vp.y) / (L.backBottom - L.vp.y);
}

// Adds the surfaces a block offers. Which ones depends on its form: an open cupboard offers its
// two inner boards, a closed piece or a table its top face if that can be seen.
void AddBlockSupport(RoomLayout& L, const Block& b, double weight)
{
    if (b.open) {
        // what stands inside an open cupboard rests on its bottom and on its middle board
        const double inner0 = b.x + 18, inner1 = b.x + b.w - 18;
        // These two rows must match the board rows in OpenCupboard, or objects would float or
        // sink. The surface runs from 14 to 3 rows above the board's front edge, inside the 16
        // rows painted as its top face, and the weight is split between the two boards.
        for (const double y : {b.top + b.h * 0.5 - 2, b.top + b.h - 16})
            L.supports.push_back({inner0 + 6, inner1 - 6, y - 14, y - 3, weight * 0.5, false, L.backBottom - 1, true});
        return;
    }
    if (b.top <= L.vp.y + 8) {
        return; // top not visible from this eye height
    }
    // The top face reaches from the front edge back to the same edge moved towards the vanishing
    // point.
    const Point fl{b.x, b.top};
    const Point backl = Toward(fl, L.vp, b.depth);
    // The face narrows towards the back, so 8 percent is kept free at both ends. For a block with
    // top 1040, depth 0.18 and the vanishing point on row 540, the back edge is on row 950 and
    // objects stand between rows 954 and 1037. Their drawing order follows the block's foot, b.top
    // + b.h.
    const double inset = b.w * 0.08;
    L.supports.push_back({b.x + inset, b.x + b.w - inset, backl.y + 4, b.top - 3, weight, false, b.top + b.h});
}

// Adds a block and, unless its weight is 0 and it is closed, its surfaces; a positive weight below
// 1.5 is raised to 1.5. The returned reference points into L.blocks, so adding another block may
// invalidate it.
Block& AddBlock(RoomLayout& L, Block b, double supportWeight)
{
    L.blocks.push_back(b);
    if (supportWeight > 0 || b.open)
        AddBlockSupport(L, b, std::max(supportWeight, 1.5));
    return L.blocks.back();
}

// A wall board with a top face one can see: objects stand on that face, between its back and its front edge.
// Its weight grows with its free length, so long boards get their share of the room's things.
void AddShelf(RoomLayout& L, double x, double y, double w, const Color& c, double books, double weight = 1.0)
{
    L.shelves.push_back({x, y, w, c, books});
    // Read back from the stored shelf, so the surface follows the same depth the board is painted
    // with.
    const double depth = L.shelves.back().depth;
    // Books fill the left share of a board; objects rest on the rest of it.
    const double free0 = x + w * books + 6;
    const double freeW = x + w - 8 - free0;
    // A board with 60 columns or less to spare is still painted but takes no objects. A 380 wide
    // board with a quarter of books has 271 free, so a weight of 1.5 becomes 1.5 * 0.903, about
    // 1.36; free lengths below 180 count as 0.6 and those above 480 as 1.6.
    if (freeW > 60)
        L.supports.push_back({free0, x + w - 8, y - depth + 8, y - 3, weight * std::clamp(freeW / 300, 0.6, 1.6), false,
                              L.backBottom - 1, true});
}

// Offers the floor from 40 rows below the back wall to 30 above the picture's edge. It reads
// backBottom, so Geometry must have run. depthRow keeps its default because floor objects are
// ordered by their own row.
void AddFloor(RoomLayout& L, double weight)
{
    L.supports.push_back({40, double(L.width) - 40, L.backBottom + 40, double(L.height) - 30, weight, true});
}

// `skew` moves the back wall sideways: the room is seen from nearer one side wall, as from a corner.
void Geometry(RoomLayout& L, Rng& rng, double backLeft, double backBottom, double skew = 0)
{
    // At least 50 columns of side wall remain on either side whatever the skew. With backLeft 300
    // and skew 260 the left corner lands near 560, while the right one would fall near 2008 and is
    // held at 1998 or a little less.
    L.backLeft = std::max(50.0, backLeft + skew + rng.Range(-30, 30));
    L.backRight = std::min(L.width - 50.0, L.width - backLeft + skew + rng.Range(-30, 30));
    L.backTop = rng.Range(110, 160);
    L.backBottom = backBottom + rng.Range(-20, 20);
    // The horizon lies 42 percent of the wall's height above its foot: with the wall from 135 to
    // 860 that is row 555.5. The point stays near the middle of the back wall, pulled back by
    // about a third of the skew. Being above backBottom, it keeps the perspective divisions away
    // from zero.
    L.vp = {(L.backLeft + L.backRight) / 2.0 + rng.Range(-90, 90) - skew * 0.35,
            L.backBottom - (L.backBottom - L.backTop) * 0.42};
}

// Places the chalk figure, three to five markers around it and the side the tape crosses. Markers
// stay at least 70 rows above the picture's bottom edge, however low the chalk lies.
void Marks(RoomLayout& L, Rng& rng, double chalkX, double chalkY)
{
    L.chalkAt = {chalkX, chalkY};
    L.chalkScale = rng.Range(0.85, 1.05);
    L.chalkAngle = rng.Range(-0.5, 0.5);
    const int n = rng.Int(3, 5);
    // A braced list is evaluated from left to right, so the column is drawn before the row on any
    // compiler.
    for (int i = 0; i < n; ++i)
        L.markers.push_back({chalkX + rng.Range(-420, 420), std::min(L.height - 70.0, chalkY + rng.Range(-90, 150))});
    L.tapeLeft = rng.Chance(0.5);
}

Color H(uint32_t rgb) { return Color::Hex(rgb); }

struct Box {
    double x0, y0, x1, y1;
    // Strict comparisons: boxes that merely share an edge do not meet.
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Whether a rectangle of the back wall is bare: no window, picture, piece of furniture, board (with what stands
// on it) or lamp in it.
bool WallFree(const RoomLayout& L, const Box& r)
{
    // Keeps the candidate clear of the corners, the ceiling line and the foot of the wall before
    // anything else is compared.
    if (r.x0 < L.backLeft + 20 || r.x1 > L.backRight - 20 || r.y0 < L.backTop + 10 || r.y1 > L.backBottom - 40)
        return false;
    // The extra room round a window takes in the sill, which sticks out sideways and below.
    for (const auto& w : L.windows)
        if (r.Meets({w.x - 30, w.y - 30, w.x + w.w + 30, w.y + w.h + 40}))
            return false;
    for (const auto& f : L.frames)
        if (r.Meets({f.x - 20, f.y - 20, f.x + f.w + 20, f.y + f.h + 20}))
            return false;
    for (const auto& b : L.blocks)
        if (r.Meets({b.x - 10, b.top - 10, b.x + b.w + 10, b.top + b.h}))
            return false;
    // The 170 rows above a board belong to what stands on it, the 40 below to its shadow and
    // brackets.
    for (const auto& s : L.shelves)
        if (r.Meets({s.x - 10, s.y - 170, s.x + s.w + 10, s.y + 40}))
            return false;
    // A lamp blocks a fixed box round its light point; the radius of its light plays no part.
    for (const auto& l : L.lamps)
        if (r.Meets({l.x - 150, l.y - 80, l.x + 150, l.y + 80}))
            return false;
    return true;
}

// The view a player pans over is a third of the picture's width and all its height, so every third gets something
// to look at high up: a board where the wall is bare, a picture beside it, a lamp hanging from the ceiling.
void FillUpperWall(RoomLayout& L, Rng& rng, const SceneTheme& t)
{
    // The three parts are worked from left to right, and what one adds is seen by WallFree when
    // the next looks for room.
    const double third = L.width / 3.0;
    const Color board = L.outdoor ? H(0x3A3A40) : t.furniture.Scaled(0.95);
    for (int k = 0; k < 3; ++k) {
        const double c0 = k * third, c1 = c0 + third;
        // Sums the width of surfaces already present in the upper half, cut to this third. A
        // surface from 500 to 900 counts about 183 columns for the first third, which ends near
        // 683.
        double upper = 0;
        for (const auto& s : L.supports)
            if (!s.floor && s.yFront < L.height * 0.5 && s.x1 > c0 && s.x0 < c1)
                upper += std::min(s.x1, c1) - std::max(s.x0, c0);
        // Up to three rows are tried, at 220, 380 and 540 below the wall's top, until 520 columns
        // of surface are reached. A third that its recipe already furnished well gets no more.
        for (int row = 0; row < 3 && upper < 520; ++row) {
            const double y = L.backTop + 220 + row * 160;
            if (y > L.height * 0.5)
                break;
            // Widest first, so a short board appears where a longer one does not fit.
            for (double w : {420.0, 320.0, 230.0}) {
                bool placed = false;
                // Slides along the wall in steps of 30. A board may reach 120 columns into the
                // next third, which then counts that part as its own.
                for (double x = std::max(c0, L.backLeft + 30); x + w <= std::min(c1 + 120, L.backRight - 30); x += 30) {
                    // Asks for the room above the board too, so nothing placed on it would cover a
                    // window or a picture.
                    if (!WallFree(L, {x, y - 170, x + w, y + 60}))
                        continue;
                    // The share of books is drawn only when the chance succeeds, so the number of
                    // draws depends on the outcome. The slightly raised weight of 1.3 is still
                    // scaled by the free length in AddShelf.
                    AddShelf(L, x, y, w, board, rng.Chance(0.35) ? rng.Range(0.15, 0.3) : 0.0, 1.3);
                    upper += w;
                    placed = true;
                    break;
                }
                // One board per row in a third; the next row starts again with the widest.
                if (placed)
                    break;
            }
        }
        // a picture where a bare patch of wall is left
        for (double x = std::max(c0, L.backLeft + 40); x + 200 <= std::min(c1, L.backRight - 40) && !L.outdoor;
             x += 40) {
            // The tested patch is 200 by 160. The frame starts 10 inside it and is at most 190 by
            // 140, so it stays within the patch.
            const double y = L.backTop + 60;
            if (!WallFree(L, {x, y, x + 200, y + 160}))
                continue;
            L.frames.push_back({x + 10, y + 10, rng.Range(150, 190), rng.Range(110, 140),
                                t.trim.Mix(t.furniture, rng.Range(0.2, 0.7))});
            // One picture is enough for a third.
            break;
        }
        // a wide side wall gets boards along it, each cut into short surfaces that follow its slope
        const bool right = k == 2;
        // The middle third has no side wall. A skewed room usually has one side wall wide enough:
        // a left corner near 560 passes, one near 100 does not.
        if (k != 1 && (right ? L.width - L.backRight : L.backLeft) > 330) {
            for (const double row : {L.backTop + 190, L.backTop + 360}) {
                RoomLayout::SideShelf sh{right, row, 0, 0, board};
                const double wall0 = right ? L.backRight + 40 : 40, wall1 = right ? L.width - 40.0 : L.backLeft - 40;
                // Starts as an empty span with its ends swapped, so the first fitting column sets
                // both. If none fits, the length stays negative and the board is dropped below.
                sh.x0 = wall1;
                sh.x1 = wall0;
                // Keeps the columns where the sloping line is neither too near the top of the
                // picture nor in its lower half. The line is straight, so these columns form one
                // unbroken run.
                for (double x = wall0; x <= wall1; x += 10) {
                    const double y = L.SideRow(sh, x);
                    if (y < 260 || y > L.height * 0.5)
                        continue;
                    sh.x0 = std::min(sh.x0, x);
                    sh.x1 = std::max(sh.x1, x);
                }
                // Too short a run would be a stump, so it gets neither board nor surfaces.
                if (sh.x1 - sh.x0 < 200)
                    continue;
                L.sideShelves.push_back(sh);
                // Supports have level rows but the board slopes, so it is cut into pieces 120 wide
                // with 10 between them, and the row is taken at the middle of a piece.
                for (double x = sh.x0 + 20; x + 120 <= sh.x1 - 10; x += 130) {
                    // With the vanishing point at column 1000 and the corner at 560, column 120
                    // has scale 2: things there are twice as large as at the corner.
                    const double xm = x + 60, sc = L.SideScale(right, xm), y = L.SideRow(sh, xm);
                    // The foot of the side wall at this column. Objects on the board are sorted by
                    // it, so they come before things standing nearer the viewer.
                    const double floorRow = L.vp.y + (L.backBottom - L.vp.y) * sc;
                    // Rows 4 to 16, scaled, lie within the top face that SideShelves paints 22
                    // scaled rows deep.
                    L.supports.push_back({x, x + 120, y + 4 * sc, y + 16 * sc, 0.5, false, floorRow - 1, true});
                }
            }
        }
        // Looks for a lamp that hangs or stands tall in this third or within 60 columns of it;
        // desk lamps, spots and wall lights do not count.
        bool hanging = false;
        for (const auto& l : L.lamps)
            if ((l.kind == LampKind::Pendant || l.kind == LampKind::Bulb || l.kind == LampKind::Street) &&
                l.x >= c0 - 60 && l.x < c1 + 60)
                hanging = true;
        // The added bulb is weak, 0.3 against about 0.85 to 0.95 for a room's main lamp, so it
        // gives the eye something without flattening the light. Outdoors there is no ceiling to
        // hang it from.
        if (!hanging && !L.outdoor)
            L.lamps.push_back(
                {LampKind::Bulb, c0 + third * rng.Range(0.35, 0.65), L.backTop + rng.Range(70, 110), 420, t.warm, 0.3});
    }
}

} // namespace

// Copies the theme's colours and styles, then builds the room its recipe names. The back wall's
// corners have no defaults, so a recipe must call Geometry before it places anything relative to
// them. Recipes mix wall-relative positions, which follow the random corners, with fixed picture
// positions for pieces in the foreground.
RoomLayout RoomPainter::Plan(const SceneTheme& t, Rng& rng)
{
    RoomLayout L;
    L.wallStyle = t.wallStyle;
    L.floorStyle = t.floorStyle;
    L.wall = t.wall;
    L.wallAccent = t.wallAccent;
    L.floor = t.floor;
    L.floorAccent = t.floorAccent;
    L.ceiling = t.ceiling;
    L.trim = t.trim;
    L.ambient = t.ambient;
    const Color wood = t.furniture;
    using R = SceneTheme::Recipe;
    switch (t.recipe) {
    case R::Kitchen: {
        // The skew of 260 puts the left corner between 530 and 590, so FillUpperWall finds a left
        // wall wide enough for side boards.
        Geometry(L, rng, 300, 860, 260);
        const double bb = L.backBottom;
        // counter with cupboards along the back wall, wall cabinets above it
        AddBlock(L, {L.backLeft + 20, bb - 250, 860, 250, 0.05, t.trim.Mix(wood, 0.35), Skin::Painted, 2}, 3.0);
        // This board ends at backLeft + 440, which leaves 80 columns before the open cupboard
        // beside it.
        AddShelf(L, L.backLeft + 60, bb - 520, 380, wood, 0.25, 1.5);
        // Hangs above the counter: it ends 340 rows above the floor line and the counter's top is
        // at 250, leaving 90 rows for things on the counter. The last two flags are legs and open.
        AddBlock(L, {L.backLeft + 520, bb - 700, 320, 360, 0.0, t.trim.Mix(wood, 0.35), Skin::Painted, 0, false, true},
                 1.5);
        // fridge
        AddBlock(L, {L.backRight - 300, L.backTop + 120, 240, bb - L.backTop - 120, 0.03, H(0xC4CACE), Skin::Metal, 0},
                 0);
        L.windows.push_back({L.backLeft + 960, L.backTop + 90, 330, 380, true, 2, 3});
        // kitchen table
        AddBlock(L, {1010, 1040, 620, 200, 0.18, wood, Skin::Wood, 0, true}, 4.0);
        // Column 1320 is the middle of the table, 1010 + 620 / 2, so the lamp hangs over it.
        L.lamps.push_back({LampKind::Pendant, 1320, L.backTop + 210, 760, t.warm, 0.95});
        L.lamps.push_back({LampKind::Sconce, L.backLeft + 430, bb - 330, 420, t.warm, 0.5});
        AddFloor(L, 2.5);
        // The chalk figure lies left of the table, where the foreground is clear.
        Marks(L, rng, 560, 1260);
        break;
    }
    case R::Library: {
        Geometry(L, rng, 260, 880);
        const double bb = L.backBottom;
        // Three bays, 420 columns apart: bookcases left and right, and a window with a low cabinet
        // under it in the middle.
        for (int i = 0; i < 3; ++i) {
            const double x = L.backLeft + 30 + i * 420;
            if (i == 1) {
                L.windows.push_back({x + 40, L.backTop + 80, 300, 440, true, 2, 3});
                AddBlock(L, {x + 20, bb - 170, 340, 170, 0.05, wood, Skin::Wood, 1}, 2.0);
                continue;
            }
            // The case itself gets no weight, since its surfaces come from the boards added below.
            // Depth 0 puts it in the early furniture pass, so those boards are painted over it.
            AddBlock(L, {x, L.backTop + 40, 380, bb - L.backTop - 40, 0.0, wood.Scaled(0.8), Skin::Wood, 0}, 0);
            for (int s = 0; s < 4; ++s)
                AddShelf(L, x + 16, L.backTop + 200 + s * 150, 348, wood, rng.Range(0.35, 0.6));
        }
        AddBlock(L, {L.backRight - 420, bb - 300, 300, 300, 0.04, wood.Scaled(0.9), Skin::Wood, 3}, 1.5);
        L.frames.push_back({L.backRight - 400, L.backTop + 110, 260, 200, t.trim});
        // With legs off the desk has a closed front, so what is behind it counts as hidden.
        AddBlock(L, {360, 1010, 640, 210, 0.16, wood, Skin::Wood, 2, false}, 4.0); // desk
        AddBlock(L, {1380, 1060, 380, 260, 0.14, t.fabric, Skin::Fabric, 0}, 1.5); // armchair
        // A desk lamp's base is drawn 130 rows below its light: 880 + 130 = 1010, the row of the
        // desk's front edge. Moving the desk means moving the lamp.
        L.lamps.push_back({LampKind::Desk, 820, 880, 620, t.warm, 1.0});
        L.lamps.push_back({LampKind::Floor, 1820, 760, 520, t.warm, 0.6});
        L.rug = true;
        L.rugColor = t.fabric;
        AddFloor(L, 2.0);
        // Between the desk, which ends at column 1000, and the armchair, which starts at 1380.
        Marks(L, rng, 1150, 1330);
        break;
    }
    case R::Garage: {
        // A negative skew opens the right side wall: the right corner falls between 1448 and 1508,
        // leaving at least 540 columns beyond it.
        Geometry(L, rng, 330, 850, -240);
        const double bb = L.backBottom;
        AddBlock(L, {L.backLeft + 40, bb - 230, 720, 230, 0.07, wood, Skin::Wood, 0, true}, 3.0); // workbench
        // A frame serves for any flat panel on the wall, here with the colour of bare board.
        L.frames.push_back({L.backLeft + 60, L.backTop + 140, 680, 300, H(0x8C6A48)});            // pegboard
        AddShelf(L, L.backLeft + 80, L.backTop + 110, 640, H(0x55595E), 0.0, 1.5);
        AddBlock(L, {L.backRight - 420, L.backTop + 60, 360, bb - L.backTop - 60, 0.04, H(0x4E5863), Skin::Metal, 0},
                 0);
        for (int s = 0; s < 3; ++s)
            AddShelf(L, L.backRight - 410, L.backTop + 200 + s * 170, 340, H(0x6A747E), 0.0, 1.2);
        L.windows.push_back({L.backLeft + 830, L.backTop + 70, 420, 220, false, 4, 2});
        // The crates' feet are on rows 1300 and 1360, so the second one is painted later and
        // stands nearer.
        AddBlock(L, {1260, 1080, 300, 220, 0.12, H(0x8A6A44), Skin::Crate, 0}, 2.0);
        AddBlock(L, {1600, 1160, 260, 200, 0.12, H(0x7A5C3C), Skin::Crate, 0}, 1.5);
        L.lamps.push_back({LampKind::Bulb, 820, L.backTop + 160, 700, t.warm, 0.85});
        L.lamps.push_back({LampKind::Pendant, 1500, L.backTop + 120, 560, t.cold, 0.55});
        L.caption = "GARAGE";
        AddFloor(L, 3.0);
        Marks(L, rng, 700, 1250);
        break;
    }
    case R::HotelRoom: {
        Geometry(L, rng, 280, 870, 200);
        const double bb = L.backBottom;
        // The bed, its stands, boards and lamps are placed from this middle, so the group stays
        // together wherever the random corners fall.
        const double cx = (L.backLeft + L.backRight) / 2;
        // Has no weight and no depth: a flat panel painted early, which the bed then overlaps from
        // the front.
        AddBlock(L, {cx - 380, bb - 330, 760, 120, 0.0, wood, Skin::Wood, 0}, 0);         // headboard
        // Fabric wider than 600 is painted as a bed by Upholstery. Its foot is 170 rows below the
        // wall line, so it stands out into the room.
        AddBlock(L, {cx - 440, bb - 60, 880, 230, 0.22, t.fabric, Skin::Fabric, 0}, 3.0); // bed
        // The two stands mirror each other: 30 columns of gap to the bed on either side, from cx -
        // 470 to cx - 440 and from cx + 440 to cx + 470.
        AddBlock(L, {cx - 640, bb - 180, 170, 180, 0.05, wood, Skin::Wood, 2}, 1.5);      // nightstands
        AddBlock(L, {cx + 470, bb - 180, 170, 180, 0.05, wood, Skin::Wood, 2}, 1.5);
        L.windows.push_back({L.backLeft + 40, L.backTop + 80, 280, 460, true, 2, 3});
        L.frames.push_back({cx - 170, L.backTop + 110, 340, 220, t.trim});
        AddShelf(L, cx - 440, L.backTop + 300, 230, wood, 0.0, 1.5); // boards either side of the painting
        AddShelf(L, cx + 210, L.backTop + 300, 230, wood, 0.3, 1.5);
        AddBlock(L, {1500, 1120, 420, 220, 0.12, wood.Scaled(1.1), Skin::Wood, 1}, 2.5); // dresser
        // cx - 555 is the middle of the left stand, -640 + 170 / 2, and the other lamp mirrors it.
        L.lamps.push_back({LampKind::Desk, cx - 555, bb - 250, 520, t.warm, 0.9});
        L.lamps.push_back({LampKind::Desk, cx + 555, bb - 250, 520, t.warm, 0.9});
        L.rug = true;
        L.rugColor = t.wallAccent.Scaled(0.8);
        AddFloor(L, 2.5);
        Marks(L, rng, 820, 1330);
        break;
    }
    case R::Office: {
        // The skew takes the left corner to 20 give or take 30, so the limit in Geometry sets it
        // to 50 and the right wall gets the space.
        Geometry(L, rng, 300, 860, -280);
        const double bb = L.backBottom;
        L.windows.push_back({L.backLeft + 420, L.backTop + 70, 620, 400, true, 6, 1});
        // The cabinets are 180 wide and 190 apart, which leaves a gap of 10 between them.
        for (int i = 0; i < 2; ++i)
            AddBlock(L, {L.backLeft + 30 + i * 190, bb - 330, 180, 330, 0.04, H(0x6E7880), Skin::Metal, 3}, 1.5);
        // The case is a plain backdrop; the four boards that follow make it a bookcase and hold
        // the objects.
        AddBlock(L, {L.backRight - 380, L.backTop + 60, 330, bb - L.backTop - 60, 0.0, wood, Skin::Wood, 0}, 0);
        for (int s = 0; s < 4; ++s)
            AddShelf(L, L.backRight - 366, L.backTop + 190 + s * 150, 302, wood, rng.Range(0.3, 0.55));
        AddShelf(L, L.backLeft + 30, bb - 420, 370, wood, 0.0, 1.5);               // over the filing cabinets
        AddBlock(L, {700, 1000, 760, 220, 0.16, wood, Skin::Wood, 2, false}, 4.5); // desk
        L.frames.push_back({L.backLeft + 1080, L.backTop + 120, 200, 150, t.trim});
        // The base comes out at 870 + 130 = 1000, the desk's front edge, near its right end.
        L.lamps.push_back({LampKind::Desk, 1320, 870, 560, t.warm, 1.0});
        L.lamps.push_back({LampKind::Pendant, 900, L.backTop + 80, 700, t.cold, 0.45});
        AddFloor(L, 2.5);
        Marks(L, rng, 1500, 1330);
        break;
    }
    case R::Alley: {
        L.outdoor = true;
        Geometry(L, rng, 380, 820);
        // Has to follow Geometry, which sets backTop itself. The wall grows upwards to row 40
        // while the vanishing point keeps the height worked out from the earlier top.
        L.backTop = 40;
        const double bb = L.backBottom;
        L.windows.push_back({L.backLeft + 120, L.backTop + 140, 220, 260, true, 2, 2});
        L.windows.push_back({L.backRight - 380, L.backTop + 160, 220, 240, true, 2, 2});
        // The door reaches from 420 rows up down to the foot of the wall, so it reads as a door
        // although it is stored as a frame.
        L.frames.push_back({L.backLeft + 560, bb - 420, 240, 420, H(0x3A3028)});   // back door
        AddBlock(L, {140, 860, 560, 300, 0.12, H(0x2F5A42), Skin::Metal, 0}, 3.0); // dumpster
        AddBlock(L, {1480, 1000, 300, 240, 0.12, H(0x8A6A44), Skin::Crate, 0}, 2.0);
        AddBlock(L, {1680, 880, 240, 200, 0.10, H(0x7A5C3C), Skin::Crate, 0}, 1.5);
        // Both windows end at backTop + 400, and the ledges lie 20 rows lower and stick out 20
        // columns on either side.
        AddShelf(L, L.backLeft + 100, L.backTop + 420, 260, H(0x555555), 0.0, 1.0); // window ledges
        AddShelf(L, L.backRight - 400, L.backTop + 420, 260, H(0x555555), 0.0, 1.0);
        L.lamps.push_back({LampKind::Street, 1180, 300, 820, t.warm, 1.0});
        // Outdoors a neon lamp is painted as a lettered sign instead of a tube.
        L.lamps.push_back({LampKind::Neon, L.backRight - 300, L.backTop + 580, 520, t.cold, 0.8});
        // the fire escape's landings across the wall above the door
        AddShelf(L, L.backLeft + 380, L.backTop + 260, 560, H(0x2E2E34), 0.0, 2.0);
        // The landings are 210 rows apart and share their columns, so they stand one above the
        // other.
        AddShelf(L, L.backLeft + 380, L.backTop + 470, 560, H(0x2E2E34), 0.0, 2.0);
        L.caption = "BAR";
        AddFloor(L, 4.0);
        Marks(L, rng, 1000, 1240);
        break;
    }
    case R::Attic: {
        L.slantedCeiling = true;
        Geometry(L, rng, 340, 900);
        const double bb = L.backBottom;
        // Centred by taking half its 300 columns off the middle of the wall.
        L.windows.push_back({(L.backLeft + L.backRight) / 2 - 150, L.backTop + 120, 300, 300, true, 2, 2});
        // Open, so it offers its inner boards and not its top. At depth 0.03 it belongs to the
        // early pass, before the wall boards.
        AddBlock(L, {L.backLeft + 20, bb - 520, 330, 520, 0.03, wood.Scaled(0.8), Skin::Wood, 2, false, true},
                 1.5); // wardrobe
        AddShelf(L, L.backLeft + 420, bb - 420, 360, wood, 0.3);
        AddShelf(L, L.backRight - 420, bb - 380, 360, wood, 0.2);
        AddShelf(L, L.backRight - 420, bb - 560, 360, wood, 0.0, 1.5);
        AddBlock(L, {360, 1060, 480, 220, 0.14, wood, Skin::Wood, 0}, 3.0); // trunk
        // A low chest under the two boards on the right: its top is 160 rows above the wall foot,
        // the lower board 380.
        AddBlock(L, {L.backRight - 460, bb - 160, 420, 160, 0.06, wood.Scaled(1.2), Skin::Crate, 0}, 2.0);
        AddBlock(L, {1460, 1120, 380, 170, 0.12, wood.Scaled(0.9), Skin::Crate, 0}, 2.0);
        L.lamps.push_back({LampKind::Bulb, 1100, L.backTop + 260, 760, t.warm, 0.9});
        L.rug = true;
        L.rugColor = t.fabric;
        AddFloor(L, 2.5);
        Marks(L, rng, 1100, 1300);
        break;
    }
    case R::Train: {
        // Corners near 600 and 1448 leave a narrow back wall and two long side walls, as in a
        // compartment. Both sides are wide enough for boards of their own.
        Geometry(L, rng, 600, 880);
        const double bb = L.backBottom;
        // Takes the wall's width less 160 on either side, so it stays centred as the corners vary.
        L.windows.push_back({L.backLeft + 160, L.backTop + 110, L.backRight - L.backLeft - 320, 380, false, 2, 1});
        // Just the slab of a table fixed to the wall: 40 high and ending 130 rows above the floor
        // line, so the wall shows under it.
        AddBlock(L, {(L.backLeft + L.backRight) / 2 - 260, bb - 170, 520, 40, 0.08, wood, Skin::Wood, 0, false}, 3.0);
        AddShelf(L, L.backLeft + 60, L.backTop + 60, L.backRight - L.backLeft - 120, H(0x8A8A80), 0.0,
                 1.5);                                                          // luggage rack
        // At 520 wide these are seats, not beds, for Upholstery. One lies on either side of the
        // vanishing point, so their backrests come out on the outer sides, facing each other.
        AddBlock(L, {60, 900, 520, 380, 0.12, t.fabric, Skin::Fabric, 0}, 2.5); // seats
        AddBlock(L, {1470, 900, 520, 380, 0.12, t.fabric, Skin::Fabric, 0}, 2.5);
        L.lamps.push_back({LampKind::Sconce, L.backLeft + 80, L.backTop + 300, 460, t.warm, 0.8});
        L.lamps.push_back({LampKind::Sconce, L.backRight - 80, L.backTop + 300, 460, t.warm, 0.8});
        L.rug = true;
        L.rugColor = t.fabric.Scaled(0.7);
        AddFloor(L, 2.0);
        Marks(L, rng, 1030, 1300);
        break;
    }
    case R::Greenhouse: {
        Geometry(L, rng, 300, 870, 180);
        const double bb = L.backBottom;
        // The two benches stand at the ends of the back wall; with legs on, what is under them
        // stays visible.
        AddBlock(L, {L.backLeft + 30, bb - 210, 640, 210, 0.07, wood, Skin::Wood, 0, true}, 3.0);
        AddBlock(L, {L.backRight - 700, bb - 210, 640, 210, 0.07, wood, Skin::Wood, 0, true}, 3.0);
        AddShelf(L, L.backLeft + 60, bb - 470, 560, wood, 0.0, 1.5);
        AddShelf(L, L.backRight - 660, bb - 470, 560, wood, 0.0, 1.5);
        AddBlock(L, {780, 1060, 520, 200, 0.16, wood.Scaled(1.1), Skin::Wood, 0, true}, 3.5);
        // Hangs over the middle of the front table: 780 + 520 / 2 = 1040.
        L.lamps.push_back({LampKind::Pendant, 1040, L.backTop + 180, 700, t.warm, 0.8});
        AddFloor(L, 2.0);
        Marks(L, rng, 1500, 1300);
        break;
    }
    case R::Museum: {
        Geometry(L, rng, 360, 850);
        const double bb = L.backBottom;
        for (int i = 0; i < 4; ++i) {
            // Spreads the four columns evenly: 240 is the 60 margin at both ends plus one column's
            // 120. On a wall 1328 wide the step is about 363, and the last column ends 60 before
            // the corner.
            const double x = L.backLeft + 60 + i * ((L.backRight - L.backLeft - 240) / 3);
            AddBlock(L, {x, L.backTop, 120, bb - L.backTop, 0.0, t.wallAccent, Skin::Stone, 0}, 0); // columns
        }
        L.frames.push_back({L.backLeft + 260, L.backTop + 150, 300, 220, t.trim});
        L.frames.push_back({L.backRight - 560, L.backTop + 150, 300, 220, t.trim});
        // display boards under the paintings
        for (int i = 0; i < 3; ++i) {
            // Must be the same step as the columns use. A board starts 10 after one column and
            // ends 10 before the next: 190 + gap - 140 = gap + 50, and the next column begins at
            // gap + 60.
            const double gap = (L.backRight - L.backLeft - 240) / 3;
            AddShelf(L, L.backLeft + 190 + i * gap, L.backTop + 470, gap - 140, t.trim.Scaled(0.8), 0.0, 2.0);
        }
        L.windows.push_back({(L.backLeft + L.backRight) / 2 - 130, L.backTop + 60, 260, 300, false, 2, 3});
        // The plinths take the same columns as the paintings above them.
        AddBlock(L, {L.backLeft + 260, bb - 200, 300, 200, 0.05, t.floorAccent, Skin::Stone, 0}, 2.0);
        AddBlock(L, {L.backRight - 560, bb - 200, 300, 200, 0.05, t.floorAccent, Skin::Stone, 0}, 2.0);
        AddBlock(L, {420, 1060, 280, 260, 0.12, t.floorAccent.Scaled(0.95), Skin::Stone, 0}, 2.0);
        AddBlock(L, {1340, 1080, 280, 250, 0.12, t.floorAccent.Scaled(0.95), Skin::Stone, 0}, 2.0);
        // 410 is the middle of the left painting, 260 + 300 / 2; the right spot is its mirror
        // image.
        L.lamps.push_back({LampKind::Spot, L.backLeft + 410, L.backTop + 20, 560, t.warm, 0.9});
        L.lamps.push_back({LampKind::Spot, L.backRight - 410, L.backTop + 20, 560, t.warm, 0.9});
        L.lamps.push_back({LampKind::Spot, 1020, 620, 620, t.warm, 0.7});
        L.rug = true;
        L.rugColor = t.fabric;
        AddFloor(L, 2.0);
        Marks(L, rng, 1000, 1300);
        break;
    }
    case R::Bathroom: {
        Geometry(L, rng, 320, 870, -220);
        const double bb = L.backBottom;
        AddBlock(L, {L.backLeft + 20, bb - 200, 720, 200, 0.10, H(0xF0F2F0), Skin::Porcelain, 0}, 3.0);   // tub
        // The height makes the curtain end 220 rows above the wall foot, 20 above the tub's rim,
        // and the hem waves by 12, so it does not reach the rim. The last flag picks the curtain
        // painting.
        L.frames.push_back({L.backLeft + 30, L.backTop + 40, 700, bb - 260 - L.backTop, t.fabric, true}); // curtain
        AddBlock(L, {L.backRight - 560, bb - 240, 460, 240, 0.05, t.trim.Mix(wood, 0.2), Skin::Painted, 1}, 3.0);
        L.frames.push_back({L.backRight - 520, L.backTop + 140, 380, 300, H(0xC8D0D0)}); // mirror
        // The board runs 30 rows under the mirror and has the same width.
        AddShelf(L, L.backRight - 520, L.backTop + 470, 380, H(0xE0E4E4), 0.0, 1.5);
        L.lamps.push_back({LampKind::Neon, L.backRight - 330, L.backTop + 100, 640, t.cold, 0.85});
        L.lamps.push_back({LampKind::Bulb, 700, L.backTop + 150, 520, t.warm, 0.55});
        AddFloor(L, 2.5);
        Marks(L, rng, 1000, 1290);
        break;
    }
    case R::Warehouse: {
        Geometry(L, rng, 280, 880);
        const double bb = L.backBottom;
        // A single pane down to the foot of the wall: drawn as a window but reading as an open
        // gate, and it lets a broad shaft of cold light in.
        L.windows.push_back(
            {(L.backLeft + L.backRight) / 2 - 220, L.backTop + 150, 440, bb - L.backTop - 150, true, 1, 1});
        // Depth 0.03 is within the limit of the early pass, so the boards that follow are painted
        // on top of the rack.
        AddBlock(L, {L.backLeft + 20, L.backTop + 80, 420, bb - L.backTop - 80, 0.03, H(0x3E4A56), Skin::Metal, 0}, 0);
        for (int s = 0; s < 3; ++s)
            AddShelf(L, L.backLeft + 30, L.backTop + 240 + s * 170, 400, H(0x5E6A76), 0.0, 1.3);
        AddShelf(L, L.backRight - 480, L.backTop + 170, 420, H(0x5E6A76), 0.0, 1.5); // over the stacked crates
        AddBlock(L, {L.backRight - 480, bb - 300, 420, 300, 0.06, H(0x8A6A44), Skin::Crate, 0}, 2.0);
        // Stacked on the crate before it: this one ends at bb - 520 + 220 = bb - 300, the row
        // where the lower one's front begins. Its higher foot row also has it painted first.
        AddBlock(L, {L.backRight - 400, bb - 520, 300, 220, 0.05, H(0x7A5C3C), Skin::Crate, 0}, 1.5);
        AddBlock(L, {300, 1060, 380, 260, 0.13, H(0x8A6A44), Skin::Crate, 0}, 2.5);
        AddBlock(L, {1400, 1100, 460, 220, 0.13, H(0x6E5236), Skin::Crate, 0}, 2.5);
        L.lamps.push_back({LampKind::Pendant, 700, L.backTop + 120, 640, t.warm, 0.9});
        L.lamps.push_back({LampKind::Pendant, 1500, L.backTop + 120, 640, t.warm, 0.8});
        L.caption = "PIER 9";
        AddFloor(L, 2.5);
        Marks(L, rng, 1000, 1320);
        break;
    }
    case R::Diner: {
        Geometry(L, rng, 300, 860, 240);
        const double bb = L.backBottom;
        // the counter along the back wall, pies on the shelf above, booths in front
        AddBlock(L, {L.backLeft + 20, bb - 230, 980, 230, 0.06, t.trim, Skin::Painted, 1}, 3.0);
        // The two boards leave 60 columns between them and hang above the counter, whose top is at
        // bb - 230.
        AddShelf(L, L.backLeft + 60, bb - 500, 420, H(0xC8C8C8), 0.0, 1.5);
        AddShelf(L, L.backLeft + 540, bb - 500, 420, H(0xC8C8C8), 0.0, 1.5);
        L.windows.push_back({L.backRight - 520, L.backTop + 80, 440, 360, true, 3, 2});
        AddBlock(L, {L.backRight - 500, bb - 140, 420, 140, 0.05, t.fabric, Skin::Fabric, 0}, 1.5); // booth bench
        AddBlock(L, {160, 1060, 560, 190, 0.16, wood, Skin::Wood, 0, true}, 3.5);                   // tables
        AddBlock(L, {1260, 1100, 600, 190, 0.16, wood, Skin::Wood, 0, true}, 3.5);
        // The lamps hang over the middle of the tables: 160 + 280 = 440 and 1260 + 300 = 1560.
        L.lamps.push_back({LampKind::Pendant, 440, L.backTop + 200, 640, t.warm, 0.9});
        L.lamps.push_back({LampKind::Pendant, 1560, L.backTop + 200, 640, t.warm, 0.8});
        L.lamps.push_back({LampKind::Neon, L.backRight - 300, L.backTop + 40, 560, t.cold, 0.8});
        L.caption = "DINER";
        AddFloor(L, 2.5);
        Marks(L, rng, 1000, 1330);
        break;
    }
    case R::PawnShop: {
        Geometry(L, rng, 280, 870);
        const double bb = L.backBottom;
        // glass-fronted cases with shelves on the back wall, the counter across the shop
        for (int i = 0; i < 2; ++i) {
            // The second case ends 30 before the right corner, as the first starts 30 after the
            // left one: 440 is 380 for its width plus both margins.
            const double x = L.backLeft + 30 + i * (L.backRight - L.backLeft - 440);
            AddBlock(L, {x, L.backTop + 60, 380, bb - L.backTop - 60, 0.0, wood.Scaled(0.8), Skin::Wood, 0}, 0);
            for (int s = 0; s < 4; ++s)
                AddShelf(L, x + 16, L.backTop + 190 + s * 150, 348, wood, rng.Range(0.0, 0.25));
        }
        L.frames.push_back({(L.backLeft + L.backRight) / 2 - 200, L.backTop + 100, 400, 260, t.trim});
        AddBlock(L, {(L.backLeft + L.backRight) / 2 - 300, bb - 190, 600, 190, 0.06, wood, Skin::Wood, 2}, 2.5);
        // The counter spans columns 520 to 1520, so its middle is 1020, where the bulb hangs.
        AddBlock(L, {520, 1050, 1000, 230, 0.15, wood.Scaled(1.1), Skin::Wood, 3}, 4.5); // counter
        L.lamps.push_back({LampKind::Bulb, 1020, L.backTop + 180, 760, t.warm, 0.95});
        L.lamps.push_back({LampKind::Neon, L.backLeft + 220, L.backTop + 30, 480, t.cold, 0.7});
        L.caption = "PAWN";
        AddFloor(L, 2.0);
        Marks(L, rng, 1050, 1340);
        break;
    }
    case R::Laboratory: {
        Geometry(L, rng, 300, 860, -200);
        const double bb = L.backBottom;
        AddBlock(L, {L.backLeft + 20, bb - 230, 700, 230, 0.07, H(0xD8DCDE), Skin::Metal, 2}, 3.0); // bench
        AddShelf(L, L.backLeft + 40, bb - 470, 660, H(0xB0B8BC), 0.15, 1.5);
        AddShelf(L, L.backLeft + 40, bb - 640, 660, H(0xB0B8BC), 0.3, 1.2);
        // The tall cupboard stands open, and its middle and bottom boards take the objects.
        AddBlock(L,
                 {L.backRight - 330, L.backTop + 60, 270, bb - L.backTop - 60, 0.03, H(0xE0E4E6), Skin::Metal, 0, false,
                  true},
                 1.5);
        L.windows.push_back({L.backLeft + 790, L.backTop + 80, 420, 300, true, 3, 2});
        AddBlock(L, {560, 1040, 900, 210, 0.16, H(0xC8CED2), Skin::Metal, 0, true}, 4.5); // island
        L.lamps.push_back({LampKind::Neon, 1000, L.backTop + 60, 820, t.cold, 0.9});
        // The base falls on row 900 + 130 = 1030, just behind the island's front edge on 1040 and
        // so on its top.
        L.lamps.push_back({LampKind::Desk, 620, 900, 480, t.warm, 0.7});
        AddFloor(L, 2.5);
        // Right of the island, which ends at column 1460.
        Marks(L, rng, 1600, 1320);
        break;
    }
    case R::DressingRoom: {
        Geometry(L, rng, 280, 870, 220);
        const double bb = L.backBottom;
        const double cx = (L.backLeft + L.backRight) / 2;
        AddBlock(L, {cx - 420, bb - 210, 840, 210, 0.07, wood, Skin::Wood, 2}, 3.5);             // vanity table
        // Ends at bb - 230, 20 rows above the vanity table, wherever the random wall top lies.
        L.frames.push_back({cx - 360, L.backTop + 100, 720, bb - 330 - L.backTop, H(0xD8D0C0)}); // mirror
        AddShelf(L, L.backLeft + 30, bb - 460, 300, wood, 0.0, 1.3);
        AddShelf(L, L.backRight - 330, bb - 460, 300, wood, 0.0, 1.3);
        AddBlock(L, {140, 1040, 420, 260, 0.14, t.fabric, Skin::Fabric, 0}, 2.0);        // chaise
        AddBlock(L, {1460, 1080, 440, 230, 0.12, wood.Scaled(1.1), Skin::Wood, 2}, 2.5); // trunk of costumes
        // 400 either side of the middle, so the lights stand 40 columns outside the mirror.
        L.lamps.push_back({LampKind::Sconce, cx - 400, L.backTop + 200, 500, t.warm, 0.9});
        L.lamps.push_back({LampKind::Sconce, cx + 400, L.backTop + 200, 500, t.warm, 0.9});
        L.lamps.push_back({LampKind::Spot, 1700, L.backTop + 40, 520, t.cold, 0.5});
        L.rug = true;
        L.rugColor = t.fabric.Scaled(0.8);
        AddFloor(L, 2.5);
        Marks(L, rng, 1000, 1320);
        break;
    }
    case R::WineCellar: {
        L.slantedCeiling = true;
        Geometry(L, rng, 320, 880);
        const double bb = L.backBottom;
        // racks along the back wall, barrels on the floor, a tasting table
        for (int i = 0; i < 2; ++i) {
            // The same mirrored placing: 480 is the rack's 420 plus a margin of 30 at both ends.
            const double x = L.backLeft + 30 + i * (L.backRight - L.backLeft - 480);
            AddBlock(L, {x, L.backTop + 90, 420, bb - L.backTop - 90, 0.0, wood.Scaled(0.75), Skin::Wood, 0}, 0);
            for (int s = 0; s < 3; ++s)
                AddShelf(L, x + 16, L.backTop + 250 + s * 170, 388, wood, 0.0);
        }
        AddBlock(L, {(L.backLeft + L.backRight) / 2 - 200, bb - 200, 400, 200, 0.08, H(0x7A5A3A), Skin::Crate, 0}, 2.0);
        AddBlock(L, {200, 1100, 380, 250, 0.12, H(0x6E4E30), Skin::Crate, 0}, 2.0); // barrels
        // On legs, so the floor behind it does not count as hidden.
        AddBlock(L, {920, 1040, 560, 190, 0.16, wood, Skin::Wood, 0, true}, 3.5);   // tasting table
        L.lamps.push_back({LampKind::Bulb, 1160, L.backTop + 200, 700, t.warm, 0.9});
        L.lamps.push_back({LampKind::Sconce, L.backLeft + 500, L.backTop + 260, 380, t.warm, 0.5});
        AddFloor(L, 2.5);
        Marks(L, rng, 1500, 1320);
        break;
    }
    case R::Barbershop: {
        Geometry(L, rng, 300, 860, -160);
        const double bb = L.backBottom;
        AddBlock(L, {L.backLeft + 30, bb - 220, 1100, 220, 0.06, t.trim.Mix(wood, 0.3), Skin::Painted, 2}, 3.5);
        L.frames.push_back({L.backLeft + 60, L.backTop + 90, 1040, bb - 330 - L.backTop, H(0xC8D0D4)}); // mirror wall
        // Lies over the lowest 60 rows of the mirror, which ends at bb - 240. Shelves are painted
        // after frames, so the board appears in front of the glass.
        AddShelf(L, L.backLeft + 60, bb - 300, 1040, H(0xE0E0E0), 0.0, 1.5);
        AddBlock(
            L, {L.backRight - 320, L.backTop + 100, 260, bb - L.backTop - 100, 0.03, wood, Skin::Wood, 0, false, true},
            1.5);
        // Two narrow fabric blocks, so Upholstery gives both a backrest on the side away from the
        // vanishing point.
        AddBlock(L, {360, 1060, 300, 240, 0.14, t.fabric, Skin::Fabric, 0}, 1.5); // barber chairs
        AddBlock(L, {1140, 1080, 300, 240, 0.14, t.fabric, Skin::Fabric, 0}, 1.5);
        AddBlock(L, {1560, 1150, 380, 170, 0.12, wood, Skin::Wood, 0, true}, 2.5); // waiting table
        L.lamps.push_back({LampKind::Pendant, 600, L.backTop + 160, 640, t.warm, 0.85});
        L.lamps.push_back({LampKind::Neon, L.backRight - 200, L.backTop + 40, 480, t.cold, 0.8});
        L.caption = "BARBER";
        AddFloor(L, 2.5);
        Marks(L, rng, 900, 1340);
        break;
    }
    case R::ToyShop: {
        Geometry(L, rng, 280, 870);
        const double bb = L.backBottom;
        for (int i = 0; i < 3; ++i) {
            // Units 400 wide at a step of 460 leave gaps of 60. The third ends 1350 after the left
            // corner, short of the right corner for any draw Geometry makes here.
            const double x = L.backLeft + 30 + i * 460;
            AddBlock(L, {x, L.backTop + 50, 400, bb - L.backTop - 50, 0.0, wood.Scaled(0.85), Skin::Wood, 0}, 0);
            for (int s = 0; s < 4; ++s)
                AddShelf(L, x + 16, L.backTop + 190 + s * 150, 368, wood, 0.0);
        }
        AddBlock(L, {260, 1060, 620, 220, 0.15, t.fabric, Skin::Painted, 2}, 3.5); // counter
        AddBlock(L, {1260, 1100, 600, 180, 0.16, wood, Skin::Wood, 0, true}, 3.5); // display table
        L.lamps.push_back({LampKind::Pendant, 600, L.backTop + 160, 640, t.warm, 0.9});
        L.lamps.push_back({LampKind::Pendant, 1500, L.backTop + 160, 640, t.warm, 0.85});
        L.lamps.push_back({LampKind::Spot, L.backRight - 200, L.backTop + 30, 500, t.cold, 0.5});
        L.caption = "TOYS";
        AddFloor(L, 2.0);
        Marks(L, rng, 1050, 1340);
        break;
    }
    case R::HuntingCabin: {
        L.slantedCeiling = true;
        Geometry(L, rng, 320, 880, 200);
        const double bb = L.backBottom;
        const double cx = (L.backLeft + L.backRight) / 2;
        // Stone with a top 380 rows above the floor line. AddBlockSupport offers it as a surface
        // only if it lies more than 8 rows below the eye line.
        AddBlock(L, {cx - 260, bb - 380, 520, 380, 0.05, H(0x6A625A), Skin::Stone, 0}, 2.0); // fireplace, mantel on top
        L.windows.push_back({L.backLeft + 60, L.backTop + 110, 300, 300, true, 2, 2});
        AddShelf(L, L.backRight - 420, bb - 520, 360, wood, 0.3);
        AddShelf(L, L.backRight - 420, bb - 340, 360, wood, 0.0);
        AddBlock(L, {L.backLeft + 40, bb - 150, 420, 150, 0.06, wood.Scaled(1.1), Skin::Crate, 0}, 2.0); // chest
        AddBlock(L, {300, 1060, 620, 200, 0.16, wood, Skin::Wood, 0, true}, 4.0);                        // table
        AddBlock(L, {1440, 1100, 460, 200, 0.12, wood.Scaled(0.9), Skin::Wood, 0}, 2.5);                 // bench
        // Puts the room's strongest light about half way up the fireplace front.
        L.lamps.push_back({LampKind::Floor, cx, bb - 200, 720, t.warm, 1.0});
        L.lamps.push_back({LampKind::Bulb, L.backLeft + 210, L.backTop + 260, 420, t.cold, 0.5});
        L.rug = true;
        L.rugColor = t.fabric;
        AddFloor(L, 2.5);
        Marks(L, rng, 1100, 1330);
        break;
    }
    }
    // Comes last because it looks at what the recipe placed: earlier, it would fill wall the
    // recipe still needs.
    FillUpperWall(L, rng, t);
    return L;
}

namespace {

// Paints one layout onto one image, a layer per method. It holds references, so the layout, the
// Rng and the image must outlive it. Some layers draw from the Rng, so calling them in another
// order changes the details as well as what covers what.
struct Painter {
    const RoomLayout& L;
    Rng& rng;
    Image& img;
    Pen pen;
    Painter(const RoomLayout& layout, Rng& r, Image& target) : L(layout), rng(r), img(target), pen(target) {}
    cairo_t* cr() const { return pen.cr(); }

    std::vector<Point> BackWall() const
    {
        return {
            {L.backLeft, L.backTop}, {L.backRight, L.backTop}, {L.backRight, L.backBottom}, {L.backLeft, L.backBottom}};
    }
    // The floor's side edges run along the rays from the vanishing point through the back corners.
    std::vector<Point> FloorPoly() const
    {
        // The rows where the floor's side edges meet the picture's sides. With the vanishing point
        // at (1000, 550), the left corner at 560 and the wall foot at 860, the left edge arrives
        // at about row 1255. A crossing above the bottom of the picture becomes a corner of the
        // polygon.
        const double yl = L.vp.y + (L.backBottom - L.vp.y) * (L.vp.x - 0) / (L.vp.x - L.backLeft);
        const double yr = L.vp.y + (L.backBottom - L.vp.y) * (L.width - L.vp.x) / (L.backRight - L.vp.x);
        std::vector<Point> poly = {{L.backLeft, L.backBottom}, {L.backRight, L.backBottom}};
        if (yr < L.height)
            poly.push_back({double(L.width), yr});
        poly.push_back({double(L.width), double(L.height)});
        poly.push_back({0, double(L.height)});
        if (yl < L.height)
            poly.push_back({0, yl});
        return poly;
    }
    // Side walls reach the picture edge where the floor and ceiling rays leave the picture.
    std::vector<Point> LeftWall() const
    {
        // Usually far above the picture: with the same numbers and the wall's top at 135 it is
        // about row -393. Cairo cuts off what lies outside.
        const double yTop = L.vp.y + (L.backTop - L.vp.y) * (L.vp.x - 0) / (L.vp.x - L.backLeft);
        const double yBot = L.vp.y + (L.backBottom - L.vp.y) * (L.vp.x - 0) / (L.vp.x - L.backLeft);
        return {{0, yTop}, {L.backLeft, L.backTop}, {L.backLeft, L.backBottom}, {0, yBot}};
    }
    std::vector<Point> RightWall() const
    {
        // How much larger things are at the right edge of the picture than at the back corner.
        const double k = (L.width - L.vp.x) / (L.backRight - L.vp.x);
        const double yTop = L.vp.y + (L.backTop - L.vp.y) * k;
        const double yBot = L.vp.y + (L.backBottom - L.vp.y) * k;
        return {
            {L.backRight, L.backTop}, {double(L.width), yTop}, {double(L.width), yBot}, {L.backRight, L.backBottom}};
    }

    // Clips can only get narrower, so a caller saves the context first and restores it to paint
    // outside again.
    void Clip(const std::vector<Point>& poly) const
    {
        pen.Polygon(poly);
        cairo_clip(cr());
    }

    // The gradient runs between two picture points that need not belong to the polygon. Beyond
    // them cairo carries on with the end colours.
    void LinearFill(const std::vector<Point>& poly, double x0, double y0, double x1, double y1, const Color& a,
                    const Color& b) const
    {
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
        cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
        cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
        pen.Polygon(poly);
        cairo_set_source(cr(), p);
        cairo_fill(cr());
        cairo_pattern_destroy(p);
    }

    // ---- walls ----------------------------------------------------------------------------------------------
    void WallPattern(double x0, double y0, double x1, double y1)
    {
        // Drawn inside a clip to the back wall, so the loops may run past its right and lower
        // edges without harm. The bricks, planks, panes, marble and concrete draw from the Rng;
        // the stripes, tiles and plain paint do not.
        const Color line = L.wallAccent.WithAlpha(0.35);
        const Color dark = L.wall.Scaled(0.72).WithAlpha(0.5);
        switch (L.wallStyle) {
        case RoomLayout::WallStyle::Stripes:
            for (double x = x0; x < x1; x += 64)
                pen.FillRect(x, y0, 26, y1 - y0, L.wallAccent.WithAlpha(0.35));
            break;
        case RoomLayout::WallStyle::Bricks:
            for (double y = y0; y < y1; y += 44) {
                // Odd courses move left by 48, half of the 96 a brick takes up, to give the
                // running bond.
                const double off = (int((y - y0) / 44) % 2) ? 48 : 0;
                for (double x = x0 - off; x < x1; x += 96) {
                    // Shades vary between 0.85 and 1.15 of the wall colour. The brick fills 90 by
                    // 38 of its 96 by 44 cell, and the wall showing through makes the mortar.
                    const double k = 0.85 + 0.3 * rng.Unit();
                    pen.FillRect(x + 3, y + 3, 90, 38, L.wall.Scaled(k));
                }
            }
            break;
        case RoomLayout::WallStyle::Tiles:
            for (double y = y0; y < y1; y += 58)
                pen.Line(x0, y, x1, y, L.trim.WithAlpha(0.35), 3);
            for (double x = x0; x < x1; x += 58)
                pen.Line(x, y0, x, y1, L.trim.WithAlpha(0.35), 3);
            break;
        case RoomLayout::WallStyle::Planks:
            for (double x = x0; x < x1; x += 70) {
                // The planks are partly transparent, so the wall's own gradient from dark to light
                // still shows.
                pen.FillRect(x, y0, 70, y1 - y0, L.wall.Scaled(0.9 + 0.2 * rng.Unit()).WithAlpha(0.6));
                pen.Line(x, y0, x, y1, dark, 3);
            }
            break;
        case RoomLayout::WallStyle::Panes: {
            // glass: pale sky, the garden outside as soft dark foliage, reflections, then the glazing bars
            pen.FillRectVertical(x0, y0, x1 - x0, y1 - y0, H(0xB8D8E0), H(0x7FA898));
            for (int i = 0; i < 26; ++i) {
                // Foliage is centred in the lower 55 percent of the glass, which leaves sky above.
                const double cx = rng.Range(x0, x1), cy = rng.Range(y0 + (y1 - y0) * 0.45, y1);
                // Draws one at a time, last argument first, the order they were always taken in (as
                // arguments their order was the compiler's): the same seed paints the same room.
                const double ry = rng.Range(60, 140), rx = rng.Range(70, 160);
                pen.Glow(cx, cy, rx, ry, H(0x2E5A3A).WithAlpha(0.7));
            }
            for (int i = 0; i < 6; ++i) {
                const double x = rng.Range(x0, x1);
                // A band 60 wide that slants 200 columns to the left on its way down.
                pen.FillPolygon({{x, y0}, {x + 60, y0}, {x - 140, y1}, {x - 200, y1}}, H(0xFFFFFF).WithAlpha(0.08));
            }
            for (double x = x0; x < x1; x += 150)
                pen.Line(x, y0, x, y1, L.trim.WithAlpha(0.9), 8);
            for (double y = y0; y < y1; y += 170)
                pen.Line(x0, y, x1, y, L.trim.WithAlpha(0.9), 8);
            break;
        }
        case RoomLayout::WallStyle::Marble:
            for (int i = 0; i < 18; ++i) {
                const double sx = rng.Range(x0, x1), sy = rng.Range(y0, y1);
                cairo_new_path(cr());
                cairo_move_to(cr(), sx, sy);
                // The curve's end comes first, then the second and the first control point, and a
                // row before its column. Keep these statements in order, as reordering them
                // changes the veins for a given seed.
                const double y3 = sy + rng.Range(100, 400), x3 = sx + rng.Range(-300, 300);
                const double y2 = sy + rng.Range(0, 300), x2 = sx + rng.Range(-200, 200);
                const double y1c = sy + rng.Range(-100, 200), x1c = sx + rng.Range(-200, 200);
                cairo_curve_to(cr(), x1c, y1c, x2, y2, x3, y3);
                pen.Source(L.wallAccent.WithAlpha(0.35));
                cairo_set_line_width(cr(), rng.Range(1.5, 4));
                cairo_stroke(cr());
            }
            for (double y = y0 + 160; y < y1; y += 200)
                pen.Line(x0, y, x1, y, line, 2);
            break;
        case RoomLayout::WallStyle::Concrete:
            for (int i = 0; i < 14; ++i) {
                // Size first, then place, row before column: the order matters for the same reason
                // as in the other styles.
                const double ry = rng.Range(40, 140), rx = rng.Range(60, 200);
                const double y = rng.Range(y0, y1), x = rng.Range(x0, x1);
                pen.Glow(x, y, rx, ry, L.wall.Scaled(0.8).WithAlpha(0.35));
            }
            for (double y = y0 + 120; y < y1; y += 180)
                pen.Line(x0, y, x1, y, dark, 2);
            break;
        case RoomLayout::WallStyle::Paint: break;
        }
    }

    void SideWallLines(const std::vector<Point>& wall, bool left)
    {
        cairo_save(cr());
        Clip(wall);
        // horizontal courses converge to the vanishing point; upright seams get closer towards the back
        const double xBack = left ? L.backLeft : L.backRight;
        // Brick courses use the same 44 rows and the same start as the back wall, so the lines
        // meet at the corner.
        const double step = (L.wallStyle == RoomLayout::WallStyle::Bricks) ? 44 : 120;
        for (double y = L.backTop; y < L.backBottom; y += step) {
            const double k = (left ? (L.vp.x - 0) : (L.width - L.vp.x)) / std::fabs(L.vp.x - xBack);
            // The row grows away from the vanishing point by k, the scale at the picture's edge:
            // lines above the eye line climb and those below it fall.
            const double yEdge = L.vp.y + (y - L.vp.y) * k;
            pen.Line(xBack, y, left ? 0 : L.width, yEdge, L.wall.Scaled(0.6).WithAlpha(0.35), 2.5);
        }
        for (int i = 1; i < 7; ++i) {
            const double f = 1.0 - std::pow(0.72, i);
            const double x = left ? L.backLeft * (1 - f) : L.backRight + (L.width - L.backRight) * f;
            // Drawn over the whole picture height and cut to the wall by the clip.
            pen.Line(x, 0, x, L.height, L.wall.Scaled(0.6).WithAlpha(0.25), 3);
        }
        cairo_restore(cr());
    }

    // Paints from far to near: sky or ceiling, back wall, side walls, pattern, side lines,
    // rafters, then skirting and corner lines over the seams. The floor is left to its own layer.
    void Walls()
    {
        const Color wallTop = L.wall.Scaled(0.78), wallBottom = L.wall;
        if (L.outdoor) {
            // night sky over the alley
            pen.FillRectVertical(0, 0, L.width, L.backTop + 400, H(0x0A0F1E), H(0x232A44));
            for (int i = 0; i < 60; ++i) {
                // Opacity is drawn first, then row, then column. Some stars fall below the wall's
                // top and are covered when the wall is painted.
                const double alpha = rng.Range(0.3, 0.9);
                const double y = rng.Range(0, L.backTop + 60), x = rng.Range(0, L.width);
                pen.Glow(x, y, 3, 3, H(0xFFFFFF).WithAlpha(alpha));
            }
        } else {
            const std::vector<Point> ceiling = {
                {0, 0}, {double(L.width), 0}, {L.backRight, L.backTop}, {L.backLeft, L.backTop}};
            // Darker towards the viewer, so the eye is led into the room.
            LinearFill(ceiling, 0, 0, 0, L.backTop, L.ceiling.Scaled(0.6), L.ceiling);
        }
        LinearFill(BackWall(), 0, L.backTop, 0, L.backBottom, wallTop, wallBottom);
        const auto lw = LeftWall(), rw = RightWall();
        // The side walls darken towards the picture's edges, down to 0.55 of the wall colour
        // against 0.8 at the corners.
        LinearFill(lw, 0, 0, L.backLeft, 0, L.wall.Scaled(0.55), L.wall.Scaled(0.8));
        LinearFill(rw, L.backRight, 0, L.width, 0, L.wall.Scaled(0.8), L.wall.Scaled(0.55));
        // The clip holds for the pattern and the dark band and is lifted before the side walls'
        // lines.
        cairo_save(cr());
        Clip(BackWall());
        WallPattern(L.backLeft, L.backTop, L.backRight, L.backBottom);
        // a darker band low on the wall (wainscot / dirt line)
        pen.FillRectVertical(L.backLeft, L.backBottom - 160, L.backRight - L.backLeft, 160,
                             L.wall.Scaled(0.7).WithAlpha(0.0), L.wall.Scaled(0.5).WithAlpha(0.45));
        cairo_restore(cr());
        SideWallLines(lw, true);
        SideWallLines(rw, false);
        if (L.slantedCeiling) {
            // rafters of the roof run towards the vanishing point
            for (int i = -6; i <= 6; ++i) {
                // Thirteen rafters at even steps from corner to corner along the wall's top edge.
                const double xb = L.backLeft + (L.backRight - L.backLeft) * (i + 6) / 12.0;
                // Four times as far from the vanishing point at the top of the picture, which fans
                // the rafters out; they widen from 20 to 120 columns on the way.
                const double xt = L.vp.x + (xb - L.vp.x) * 4.0;
                pen.FillPolygon({{xb - 10, L.backTop}, {xb + 10, L.backTop}, {xt + 60, -10}, {xt - 60, -10}},
                                L.trim.Scaled(0.45));
            }
            pen.FillRect(L.backLeft, L.backTop - 12, L.backRight - L.backLeft, 24, L.trim.Scaled(0.4));
        }
        // skirting and the corner edges of the room
        pen.FillRect(L.backLeft, L.backBottom - 18, L.backRight - L.backLeft, 18, L.trim.Scaled(0.7));
        pen.Line(L.backLeft, L.backTop, L.backLeft, L.backBottom, L.wall.Scaled(0.45).WithAlpha(0.7), 4);
        pen.Line(L.backRight, L.backTop, L.backRight, L.backBottom, L.wall.Scaled(0.45).WithAlpha(0.7), 4);
        if (!L.outdoor)
            pen.Line(L.backLeft, L.backTop, L.backRight, L.backTop, L.ceiling.Scaled(0.5), 4);
    }

    // ---- floor ------------------------------------------------------------------------------------------------
    std::vector<double> FloorRows(double step) const
    {
        // Lines at even depth steps appear at growing distances: with the eye on row 550, the wall
        // foot on 860 and a step of 0.11, the rows are 860, about 898 and about 947.
        std::vector<double> rows;
        for (int j = 0;; ++j) {
            const double denom = 1.0 - j * step;
            // Stops before the divisor reaches zero, where the row would run off to infinity.
            if (denom <= 0.05)
                break;
            const double y = L.vp.y + (L.backBottom - L.vp.y) / denom;
            // The first row past the picture's bottom is still stored, so the last strip of floor
            // is closed.
            rows.push_back(y);
            if (y > L.height)
                break;
        }
        return rows;
    }

    // Paints the floor as tiles between perspective rows and columns. tile is a width measured at
    // the foot of the back wall, rowStep a share of depth. With gaps the tiles shrink and no lines
    // are drawn, so lineColor is then not used.
    void FloorGrid(double tile, double rowStep, bool checker, bool gaps, const Color& lineColor)
    {
        const std::vector<double> rows = FloorRows(rowStep);
        std::vector<double> cols;
        // Forty tiles either way from the vanishing point, so even the farthest row, where tiles
        // are smallest, is covered; the excess is skipped below.
        for (double x = L.vp.x - tile * 40; x <= L.vp.x + tile * 40; x += tile)
            cols.push_back(x);
        for (size_t j = 0; j + 1 < rows.size(); ++j) {
            for (size_t i = 0; i + 1 < cols.size(); ++i) {
                const double y0 = rows[j], y1 = rows[j + 1];
                // Corners in order round the tile: far left, far right, near right, near left. The
                // tests below rely on the first two.
                std::vector<Point> q = {{FloorX(L, cols[i], y0), y0},
                                        {FloorX(L, cols[i + 1], y0), y0},
                                        {FloorX(L, cols[i + 1], y1), y1},
                                        {FloorX(L, cols[i], y1), y1}};
                // Tiles judged out of view are skipped before the shade is drawn, so they use up
                // no random number.
                if (q[1].x < -50 || q[0].x > L.width + 50)
                    continue;
                Color c = L.floor;
                // Neighbours along a row or a column differ by one in i + j, which gives the
                // chequer.
                if (checker && ((i + j) % 2))
                    c = L.floorAccent;
                c = c.Scaled(0.92 + 0.14 * rng.Unit());
                if (gaps) {
                    const double cx = (q[0].x + q[1].x + q[2].x + q[3].x) / 4, cy = (y0 + y1) / 2;
                    // Shrinks the tile about its centre to 86 by 80 percent, so the floor painted
                    // beneath shows between the stones.
                    for (auto& p : q)
                        p = {cx + (p.x - cx) * 0.86, cy + (p.y - cy) * 0.8};
                    cairo_save(cr());
                    pen.Polygon(q);
                    pen.Source(c);
                    cairo_fill(cr());
                    cairo_restore(cr());
                } else {
                    pen.FillPolygon(q, c);
                }
            }
        }
        if (!gaps) {
            for (double y : rows)
                pen.Line(0, y, L.width, y, lineColor, 2);
            for (double x : cols)
                pen.Line(x, L.backBottom, FloorX(L, x, L.height), L.height, lineColor, 2);
        }
    }

    // Lays a gradient, then the floor's style, and lifts the clip before the rug. The gradient
    // also shows through wherever a style leaves gaps.
    void Floor()
    {
        const auto poly = FloorPoly();
        LinearFill(poly, 0, L.backBottom, 0, L.height, L.floor.Scaled(0.7), L.floor);
        cairo_save(cr());
        Clip(poly);
        switch (L.floorStyle) {
        case RoomLayout::FloorStyle::Boards: {
            const double w = 92;
            // Boards are 92 wide at the back wall and widen towards the viewer, their edges
            // running along rays from the vanishing point.
            for (double x = L.vp.x - w * 40; x <= L.vp.x + w * 40; x += w) {
                const double x1 = x + w;
                const Color c = L.floor.Scaled(0.85 + 0.25 * rng.Unit());
                pen.FillPolygon({{x, L.backBottom},
                                 {x1, L.backBottom},
                                 {FloorX(L, x1, L.height), double(L.height)},
                                 {FloorX(L, x, L.height), double(L.height)}},
                                c);
                pen.Line(x, L.backBottom, FloorX(L, x, L.height), L.height, L.floor.Scaled(0.45).WithAlpha(0.8), 2.5);
            }
            const auto rows = FloorRows(0.07);
            for (size_t j = 0; j < rows.size(); ++j) {
                // A cross joint falls on one board in three, and j % 3 moves it along by one board
                // per row, so joints do not line up.
                for (double x = L.vp.x - w * 40 + (j % 3) * w; x <= L.vp.x + w * 40; x += w * 3) {
                    const double y = rows[j];
                    pen.Line(FloorX(L, x, y), y, FloorX(L, x + w, y), y, L.floor.Scaled(0.5).WithAlpha(0.6), 2);
                }
            }
            break;
        }
        case RoomLayout::FloorStyle::Checker:
            FloorGrid(110, 0.11, true, false, L.floor.Scaled(0.5).WithAlpha(0.5));
            break;
        case RoomLayout::FloorStyle::Tiles: FloorGrid(130, 0.12, false, false, L.floorAccent.WithAlpha(0.55)); break;
        case RoomLayout::FloorStyle::Marble:
            FloorGrid(200, 0.16, true, false, L.floor.Scaled(0.6).WithAlpha(0.4));
            break;
        // Small stones set with gaps; no joint lines are drawn, so the empty colour is just a
        // filler.
        case RoomLayout::FloorStyle::Cobbles: FloorGrid(70, 0.05, false, true, Color{}); break;
        case RoomLayout::FloorStyle::Concrete:
            for (int i = 0; i < 16; ++i) {
                const double ry = rng.Range(20, 70), rx = rng.Range(80, 260);
                const double y = rng.Range(L.backBottom + 50, L.height), x = rng.Range(0, L.width);
                pen.Glow(x, y, rx, ry, H(0x1A1A1A).WithAlpha(0.18));
            }
            FloorGrid(480, 0.22, false, false, L.floor.Scaled(0.55).WithAlpha(0.5));
            break;
        case RoomLayout::FloorStyle::Carpet:
            for (int i = 0; i < 900; ++i) {
                const double y = rng.Range(L.backBottom, L.height);
                // Tufts grow from 1.5 at the back wall to 5 at the front edge, which makes the
                // pile look nearer there.
                const double s = 1.5 + 3.5 * (y - L.backBottom) / (L.height - L.backBottom);
                pen.Glow(rng.Range(0, L.width), y, s * 2, s, L.floorAccent.WithAlpha(0.25));
            }
            break;
        }
        if (L.outdoor) {
            // puddles catch the sky
            for (int i = 0; i < 3; ++i) {
                // x is drawn before y here, and ry before rx below; separate declarators fix that
                // order.
                const double x = rng.Range(300, 1700), y = rng.Range(L.backBottom + 150, L.height - 100);
                const double ry = rng.Range(20, 40), rx = rng.Range(120, 220);
                pen.Ellipse(x, y, rx, ry);
                pen.Source(H(0x2A3550).WithAlpha(0.8));
                cairo_fill(cr());
            }
        }
        // Ends the clip to the floor.
        cairo_restore(cr());
        if (L.rug) {
            const double y0 = L.backBottom + 120, y1 = L.height - 90;
            const double xl = L.vp.x - 520, xr = L.vp.x + 520;
            std::vector<Point> rug = {
                {FloorX(L, xl, y0), y0}, {FloorX(L, xr, y0), y0}, {FloorX(L, xr, y1), y1}, {FloorX(L, xl, y1), y1}};
            // Pulls the sides in to 55 percent of their distance from the vanishing column.
            // Scaling about that column keeps the edges on its rays, so the rug still lies flat in
            // perspective.
            for (auto& p : rug)
                p.x = L.vp.x + (p.x - L.vp.x) * 0.55;
            pen.FillPolygon(rug, L.rugColor);
            std::vector<Point> inner = rug;
            const double cx = L.vp.x, cy = (y0 + y1) / 2;
            // A smaller copy about the rug's centre, stroked as a border line.
            for (auto& p : inner)
                p = {cx + (p.x - cx) * 0.86, cy + (p.y - cy) * 0.82};
            pen.Polygon(inner);
            pen.Source(L.trim.WithAlpha(0.6));
            cairo_set_line_width(cr(), 6);
            cairo_stroke(cr());
        }
    }

    // ---- fixtures on the walls --------------------------------------------------------------------------------
    void Windows()
    {
        for (const auto& w : L.windows) {
            // the view: night sky with a moon, or a dusk/day sky with hills
            cairo_save(cr());
            // The view is clipped to the opening, so houses and hills may overrun it.
            pen.RoundRect(w.x, w.y, w.w, w.h, 6);
            cairo_clip(cr());
            if (w.night) {
                pen.FillRectVertical(w.x, w.y, w.w, w.h, H(0x0E1630), H(0x2C3C66));
                // Both radii come from the width, so the halo is round in a window of any shape.
                pen.Glow(w.x + w.w * 0.7, w.y + w.h * 0.25, w.w * 0.5, w.w * 0.5, H(0x9FB8FF).WithAlpha(0.5));
                pen.Ellipse(w.x + w.w * 0.7, w.y + w.h * 0.25, 26, 26);
                pen.Source(H(0xF2F4FF));
                cairo_fill(cr());
                for (int i = 0; i < 10; ++i) { // city windows far away
                    // bh lies between 15 and 45 percent of the window's height. Column and height
                    // are drawn in this order, and the width follows inside the next call.
                    const double bx = w.x + rng.Range(0, w.w), bh = rng.Range(w.h * 0.15, w.h * 0.45);
                    pen.FillRect(bx, w.y + w.h - bh, rng.Range(40, 90), bh, H(0x141A2C));
                    for (int k = 0; k < 4; ++k) {
                        const double wy = w.y + w.h - bh + rng.Range(10, bh - 10), wx = bx + rng.Range(5, 30);
                        pen.FillRect(wx, wy, 6, 8, H(0xFFD27A).WithAlpha(0.8));
                    }
                }
            } else {
                pen.FillRectVertical(w.x, w.y, w.w, w.h, H(0x6C8FC8), H(0xF0B88A));
                pen.FillPolygon({{w.x, w.y + w.h * 0.7},
                                 {w.x + w.w * 0.3, w.y + w.h * 0.55},
                                 {w.x + w.w * 0.6, w.y + w.h * 0.68},
                                 {w.x + w.w, w.y + w.h * 0.5},
                                 {w.x + w.w, w.y + w.h},
                                 {w.x, w.y + w.h}},
                                H(0x4A5A48));
            }
            // The clip must go before the frame: its stroke is 14 wide and centred on the
            // opening's edge, so the outer half would be cut off.
            cairo_restore(cr());
            // frame and mullions
            const Color frame = L.trim.Scaled(0.85);
            pen.RoundRect(w.x, w.y, w.w, w.h, 6);
            pen.Source(frame);
            cairo_set_line_width(cr(), 14);
            cairo_stroke(cr());
            // Bars stand between panes, one fewer than the panes, so a count of 1 gives none.
            for (int i = 1; i < w.panesX; ++i)
                pen.Line(w.x + w.w * i / w.panesX, w.y, w.x + w.w * i / w.panesX, w.y + w.h, frame, 8);
            for (int i = 1; i < w.panesY; ++i)
                pen.Line(w.x, w.y + w.h * i / w.panesY, w.x + w.w, w.y + w.h * i / w.panesY, frame, 8);
            pen.FillRect(w.x - 20, w.y + w.h, w.w + 40, 16, frame.Scaled(0.8));
        }
    }

    void Frames()
    {
        for (const auto& f : L.frames) {
            if (f.curtain) {
                // rail, rings and soft vertical folds
                cairo_pattern_t* p = cairo_pattern_create_linear(f.x, 0, f.x + f.w, 0);
                // Nine folds make 18 half folds and 19 colour stops, alternately bright and dark.
                const int folds = 9;
                for (int i = 0; i <= folds * 2; ++i) {
                    const double k = (i % 2) ? 0.7 : 1.05;
                    cairo_pattern_add_color_stop_rgb(p, double(i) / (folds * 2), f.color.r * k, f.color.g * k,
                                                     f.color.b * k);
                }
                cairo_new_path(cr());
                cairo_move_to(cr(), f.x, f.y);
                cairo_line_to(cr(), f.x + f.w, f.y);
                // Uses the same half folds as the colours, so the hem hangs 12 rows lower exactly
                // where a fold is dark.
                for (int i = folds * 2; i >= 0; --i)
                    cairo_line_to(cr(), f.x + f.w * i / (folds * 2), f.y + f.h + ((i % 2) ? 12 : 0));
                cairo_close_path(cr());
                cairo_set_source(cr(), p);
                cairo_fill(cr());
                cairo_pattern_destroy(p);
                pen.Line(f.x - 20, f.y - 6, f.x + f.w + 20, f.y - 6, H(0xB8BCC0), 8);
                for (int i = 0; i <= folds; ++i) {
                    pen.Ellipse(f.x + f.w * i / folds, f.y - 2, 8, 10);
                    pen.Source(H(0xD8DCE0));
                    cairo_set_line_width(cr(), 3);
                    cairo_stroke(cr());
                }
                // A curtain has no shadow, frame or picture, so the rest is skipped.
                continue;
            }
            // The shadow comes first, moved right and down, and the frame covers most of it.
            pen.FillRect(f.x + 10, f.y + 14, f.w, f.h, H(0x000000).WithAlpha(0.3));
            pen.FillRect(f.x, f.y, f.w, f.h, f.color);
            // a dark little painting or board inside the frame
            pen.FillRectVertical(f.x + 16, f.y + 16, f.w - 32, f.h - 32, f.color.Scaled(0.35), f.color.Scaled(0.55));
            pen.Glow(f.x + f.w * 0.4, f.y + f.h * 0.55, f.w * 0.25, f.h * 0.2,
                     f.color.Mix(H(0xFFFFFF), 0.3).WithAlpha(0.35));
        }
    }

    // Boards along a side wall: the wall line, the top face widening towards the viewer, the front edge.
    void SideShelves()
    {
        for (const auto& s : L.sideShelves) {
            // Three lines along the board: where it meets the wall, its front edge, and the lower
            // side of that edge. Their distances grow with the scale, so the board widens towards
            // the viewer.
            std::vector<Point> back, front, under;
            for (double x = s.x0; x <= s.x1 + 0.5; x += 20) {
                const double sc = L.SideScale(s.right, x), y = L.SideRow(s, x);
                back.push_back({x, y});
                front.push_back({x, y + 22 * sc});
                under.push_back({x, y + 34 * sc});
            }
            std::vector<Point> top = back, edge = front, shade = under;
            // A face is outlined by going along one line and back along the other; without the
            // reversal the polygon would cross itself.
            top.insert(top.end(), front.rbegin(), front.rend());
            edge.insert(edge.end(), under.rbegin(), under.rend());
            // Pushes the lower line down by 30 scaled rows to form the shadow band beneath the
            // board.
            for (auto& p : shade)
                p.y += 30 * L.SideScale(s.right, p.x);
            shade.insert(shade.end(), under.rbegin(), under.rend());
            pen.FillPolygon(shade, H(0x000000).WithAlpha(0.25));
            pen.FillPolygon(top, s.color.Scaled(1.2));
            pen.FillPolygon(edge, s.color);
            for (const double f : {0.15, 0.85}) {
                const double x = s.x0 + (s.x1 - s.x0) * f, sc = L.SideScale(s.right, x), y = L.SideRow(s, x) + 34 * sc;
                pen.FillPolygon({{x, y}, {x + 12 * sc, y}, {x + 12 * sc, y + 36 * sc}}, s.color.Scaled(0.5));
            }
        }
    }

    void Shelves()
    {
        for (const auto& s : L.shelves) {
            // the board's top face recedes towards the wall, its far edge a little narrower
            const double d = s.depth;
            // Moves the far corners 3 percent towards the vanishing point. A board starting at 400
            // with the point at 1000 has inL = -18, so its far left corner is at 418.
            const double inL = (s.x - L.vp.x) * 0.03, inR = (s.x + s.w - L.vp.x) * 0.03;
            pen.FillRectVertical(s.x, s.y + 18, s.w, 46, H(0x000000).WithAlpha(0.4), H(0x000000).WithAlpha(0.0));
            // brackets under the board
            for (const double bx : {s.x + s.w * 0.12, s.x + s.w * 0.88 - 14})
                pen.FillPolygon({{bx, s.y + 16}, {bx + 14, s.y + 16}, {bx + 14, s.y + 58}}, s.color.Scaled(0.5));
            pen.FillPolygon({{s.x - inL, s.y - d}, {s.x + s.w - inR, s.y - d}, {s.x + s.w, s.y}, {s.x, s.y}},
                            s.color.Scaled(1.22));
            // The top face is darker next to the wall and clears towards the front edge.
            pen.FillRectVertical(s.x, s.y - d, s.w, d, H(0x000000).WithAlpha(0.22), H(0x000000).WithAlpha(0.0));
            pen.FillRect(s.x, s.y, s.w, 18, s.color);
            pen.Line(s.x, s.y + 1, s.x + s.w, s.y + 1, s.color.Scaled(1.45).WithAlpha(0.8), 2);
            pen.FillRect(s.x, s.y + 16, s.w, 4, s.color.Scaled(0.45));
            // books standing on the left share of the board, their feet on the top face
            double x = s.x + 8;
            // Books are meant for the same left share that AddShelf keeps free of objects. A share
            // of 0 puts the end at the board's start, so no book is painted and nothing is drawn
            // from the Rng.
            const double end = s.x + s.w * s.bookShare;
            static const uint32_t spines[] = {0x7A2A22, 0x2A4A6A, 0x3E5A2E, 0x8A6A2A, 0x5A2E5A, 0x6A4A32, 0x2E2E3A};
            // The books stand a third of the way back on the top face: about 9 of its default 26
            // rows behind the front edge.
            const double foot = s.y - d * 0.35;
            while (x < end - 16) {
                const double bw = rng.Range(16, 34), bh = rng.Range(90, 128);
                // The list has seven colours, and Int includes both ends, so 0 to 6 covers it
                // exactly.
                const Color c = Color::Hex(spines[rng.Int(0, 6)]).Scaled(rng.Range(0.8, 1.15));
                pen.FillRect(x, foot - bh, bw - 2, bh, c);
                pen.FillRect(x + 3, foot - bh + 14, bw - 8, 5, H(0xD8B86A).WithAlpha(0.6));
                x += bw;
            }
        }
    }

    // ---- furniture ----------------------------------------------------------------------------------------------
    void ContactShadow(double x, double y, double w, double h)
    {
        // Centred on the foot row and a little wider than the piece, so a soft rim shows on both
        // sides; the piece painted afterwards hides the upper half.
        pen.Glow(x + w / 2, y, w * 0.62, h, H(0x000000).WithAlpha(0.45));
    }

    // Decorates the front face that PaintBlock has just filled. The skin sets the surface, and
    // drawers are outlined over it, whatever the skin.
    void FrontDetails(const Block& b)
    {
        const Color edge = b.color.Scaled(0.55).WithAlpha(0.8);
        switch (b.skin) {
        case Skin::Crate:
            for (double y = b.top + 10; y < b.top + b.h; y += 48)
                pen.Line(b.x, y, b.x + b.w, y, edge, 3);
            pen.Line(b.x + 8, b.top + 8, b.x + b.w - 8, b.top + b.h - 8, b.color.Scaled(0.7), 14);
            pen.FillRect(b.x, b.top, 14, b.h, b.color.Scaled(0.75));
            pen.FillRect(b.x + b.w - 14, b.top, 14, b.h, b.color.Scaled(0.75));
            break;
        case Skin::Fabric:
            pen.RoundRect(b.x + 12, b.top + 12, b.w - 24, b.h * 0.45, 24);
            pen.Source(b.color.Scaled(1.12));
            cairo_fill(cr());
            // Seams at one, two and three quarters of the width; the 10 columns held back stop a
            // fourth on the edge.
            for (double x = b.x + b.w / 4; x < b.x + b.w - 10; x += b.w / 4)
                pen.Line(x, b.top + 20, x, b.top + b.h * 0.45, edge, 3);
            break;
        case Skin::Metal:
            pen.FillRectVertical(b.x, b.top, b.w, b.h, H(0xFFFFFF).WithAlpha(0.12), H(0x000000).WithAlpha(0.15));
            for (double y = b.top + 30; y < b.top + b.h; y += 60)
                pen.Line(b.x + 10, y, b.x + b.w - 10, y, edge.WithAlpha(0.3), 2);
            break;
        case Skin::Stone:
            pen.FillRect(b.x - 8, b.top, b.w + 16, 22, b.color.Scaled(1.08));
            pen.FillRect(b.x - 8, b.top + b.h - 24, b.w + 16, 24, b.color.Scaled(0.85));
            for (double x = b.x + 20; x < b.x + b.w - 10; x += 28)
                pen.Line(x, b.top + 30, x, b.top + b.h - 30, edge.WithAlpha(0.25), 3);
            break;
        case Skin::Porcelain:
            pen.RoundRect(b.x + 20, b.top + 20, b.w - 40, b.h - 30, 40);
            pen.Source(H(0xFFFFFF).WithAlpha(0.25));
            cairo_fill(cr());
            break;
        default: break;
        }
        if (b.drawers > 0) {
            const double rowH = b.h / b.drawers;
            // Wide fronts are split so the doors keep a likely shape: above 400 three, above 220
            // two, otherwise one. A desk 640 by 210 with two rows gets six, about 195 by 85.
            const int cols = b.w > 400 ? 3 : (b.w > 220 ? 2 : 1);
            for (int r = 0; r < b.drawers; ++r)
                for (int c = 0; c < cols; ++c) {
                    // Doors share the width inside a margin of 12 on both sides; the 10 and 20
                    // taken off their size leave gaps between them.
                    const double dx = b.x + 12 + c * (b.w - 24) / cols, dy = b.top + 12 + r * rowH;
                    const double dw = (b.w - 24) / cols - 10, dh = rowH - 20;
                    pen.RoundRect(dx, dy, dw, dh, 6);
                    pen.Source(edge.WithAlpha(0.6));
                    cairo_set_line_width(cr(), 3);
                    cairo_stroke(cr());
                    pen.FillRect(dx + dw / 2 - 22, dy + dh * 0.35, 44, 8, L.trim.Scaled(0.9));
                }
        }
    }

    // A wide fabric block is a bed (pillows and a turned-down blanket); a narrow one is a seat with a backrest.
    void Upholstery(const Block& b)
    {
        const Point fl{b.x, b.top}, fr{b.x + b.w, b.top};
        // The far corners of the top face, which carry the pillows of a bed.
        const Point bl = Toward(fl, L.vp, b.depth), br = Toward(fr, L.vp, b.depth);
        if (b.w > 600) {
            // Each pillow is 36 percent of the far edge wide. Starting at 8 and 56 percent, they
            // end at 44 and 92, so the pair sits evenly.
            const double py = bl.y + 6, pw = (br.x - bl.x) * 0.36;
            for (int i = 0; i < 2; ++i) {
                const double px = bl.x + (br.x - bl.x) * (i == 0 ? 0.08 : 0.56);
                pen.RoundRect(px, py - 34, pw, 56, 24);
                pen.Source(H(0xF2EDE4).Scaled(0.92));
                cairo_fill(cr());
                pen.FillRectVertical(px, py + 8, pw, 14, Color{0, 0, 0, 0.0}, Color{0, 0, 0, 0.25});
            }
            const double y0 = bl.y + (b.top - bl.y) * 0.45;
            // The fold crosses the top 45 percent of the way from back to front, and its ends are
            // read off the sloping sides at that row.
            const Point a{FloorXAt(bl.x, fl.x, bl.y, b.top, y0), y0}, c{FloorXAt(br.x, fr.x, br.y, b.top, y0), y0};
            // The blanket covers the near part of the top and hangs over the front down to three
            // quarters of its height.
            pen.FillPolygon({a, c, fr, {fr.x, b.top + b.h * 0.75}, {fl.x, b.top + b.h * 0.75}, fl},
                            b.color.Scaled(0.78));
            pen.Line(a.x, a.y, c.x, c.y, H(0xF2EDE4).WithAlpha(0.8), 10);
        } else {
            // The backrest goes on the side away from the vanishing point, so a seat faces the
            // middle of the room.
            const bool outerLeft = b.x + b.w / 2 < L.vp.x;
            const double backX = outerLeft ? b.x : b.x + b.w * 0.82;
            // Rises 260 rows above the seat; the other 10 overlap the seat, so no gap shows.
            pen.RoundRect(backX, b.top - 260, b.w * 0.18, 270, 16);
            pen.Source(b.color.Scaled(0.85));
            cairo_fill(cr());
            pen.FillRectVertical(backX, b.top - 260, b.w * 0.18, 270, Color{1, 1, 1, 0.08}, Color{0, 0, 0, 0.25});
        }
    }

    static double FloorXAt(double xBack, double xFront, double yBack, double yFront, double y)
    {
        // Reads a straight edge at row y between its back and front ends. The two rows must
        // differ.
        return xBack + (xFront - xBack) * (y - yBack) / (yFront - yBack);
    }

    // The inside of a cupboard with its door swung out towards the room: a dark back, a middle board with its top
    // face, and the door standing open on its hinge side.
    void OpenCupboard(const Block& b)
    {
        // Thickness of the cupboard's walls, left in the block's own colour round the dark inside.
        const double in = 16;
        pen.FillRectVertical(b.x + in, b.top + in, b.w - 2 * in, b.h - 2 * in, b.color.Scaled(0.3),
                             b.color.Scaled(0.45));
        // The same two rows as in AddBlockSupport; change both places together.
        for (const double y : {b.top + b.h * 0.5 - 2, b.top + b.h - 16}) {
            pen.FillPolygon({{b.x + in, y - 16}, {b.x + b.w - in, y - 16}, {b.x + b.w - in, y}, {b.x + in, y}},
                            b.color.Scaled(0.85));
            pen.FillRect(b.x + in, y, b.w - 2 * in, 10, b.color.Scaled(1.05));
            pen.FillRectVertical(b.x + in, y + 10, b.w - 2 * in, 26, H(0x000000).WithAlpha(0.35),
                                 H(0x000000).WithAlpha(0.0));
        }
        // The hinge is on the side nearer the vanishing point, and the door swings out from there
        // towards the middle of the picture.
        const bool hingeLeft = b.x + b.w / 2 > L.vp.x;
        const double hx = hingeLeft ? b.x : b.x + b.w, out = (hingeLeft ? -1 : 1) * b.w * 0.42;
        // The free edge is nearer the viewer, so it is taller by 6 percent of the height above and
        // below.
        const std::vector<Point> door = {
            {hx, b.top}, {hx + out, b.top - b.h * 0.06}, {hx + out, b.top + b.h * 1.06}, {hx, b.top + b.h}};
        pen.FillPolygon(door, b.color.Scaled(0.92));
        pen.Polygon(door);
        pen.Source(b.color.Scaled(0.5));
        cairo_set_line_width(cr(), 3);
        cairo_stroke(cr());
        pen.Ellipse(hx + out * 0.85, b.top + b.h * 0.5, 6, 6);
        pen.Source(L.trim);
        cairo_fill(cr());
    }

    // Paints one piece from its far parts to its near ones: shadow, side and top faces, front,
    // then details. Tables on legs and open cupboards return early, since a front with drawers or
    // cushions does not apply to them.
    void PaintBlock(const Block& b)
    {
        const double bottom = b.top + b.h;
        ContactShadow(b.x, bottom, b.w, 30);
        const Point fl{b.x, b.top}, fr{b.x + b.w, b.top};
        const bool leftOfVp = b.x + b.w / 2 < L.vp.x;
        if (b.legs) {
            const double slab = 34;
            const Point bl = Toward(fl, L.vp, b.depth), br = Toward(fr, L.vp, b.depth);
            const double legW = 22;
            const Color legC = b.color.Scaled(0.6);
            // far legs, then the top, then the near legs
            pen.FillRect(bl.x + 14, bl.y + slab, legW,
                         bottom - (b.top - bl.y) * 0.0 - bl.y - slab - (bottom - b.top) * b.depth, legC.Scaled(0.7));
            // The far leg ends higher than the near ones: its foot is raised by the depth's share
            // of the block's height.
            pen.FillRect(br.x - 14 - legW, br.y + slab, legW, bottom - br.y - slab - (bottom - b.top) * b.depth,
                         legC.Scaled(0.7));
            // The top shows only when it lies below the eye line; higher up it would be seen from
            // beneath.
            if (b.top > L.vp.y)
                pen.FillPolygon({fl, fr, br, bl}, b.color.Scaled(1.1));
            pen.FillRect(b.x, b.top, b.w, slab, b.color.Scaled(0.85));
            pen.FillRect(b.x + 10, b.top + slab, legW, bottom - b.top - slab, legC);
            pen.FillRect(b.x + b.w - 10 - legW, b.top + slab, legW, bottom - b.top - slab, legC);
            pen.FillRectVertical(b.x, b.top + slab, b.w, 30, H(0x000000).WithAlpha(0.3), H(0x000000).WithAlpha(0));
            return;
        }
        if (b.depth > 0) {
            // A piece left of the vanishing point shows its right side, one to the right its left
            // side.
            const Point ref = leftOfVp ? fr : fl;
            const Point refB{ref.x, bottom};
            const Point t1 = Toward(ref, L.vp, b.depth), b1 = Toward(refB, L.vp, b.depth);
            pen.FillPolygon({ref, refB, b1, t1}, b.color.Scaled(0.62));
            if (b.top > L.vp.y)
                pen.FillPolygon({fl, fr, Toward(fr, L.vp, b.depth), Toward(fl, L.vp, b.depth)}, b.color.Scaled(1.15));
        }
        // The front comes after the side and top faces and covers their shared edges.
        pen.FillRect(b.x, b.top, b.w, b.h, b.color);
        if (b.open) {
            OpenCupboard(b);
            return;
        }
        FrontDetails(b);
        // Has to follow the front, because a bed's blanket hangs down over it.
        if (b.skin == Skin::Fabric && b.top > L.vp.y)
            Upholstery(b);
        // light from above: the top of the front face is a little brighter
        pen.FillRectVertical(b.x, b.top, b.w, b.h, H(0xFFFFFF).WithAlpha(0.08), H(0x000000).WithAlpha(0.22));
        pen.Line(b.x, b.top, b.x + b.w, b.top, b.color.Scaled(1.3).WithAlpha(0.8), 3);
    }

    // Tall pieces standing against the back wall go first so the wall shelves can sit on them.
    void BackFurniture()
    {
        // Picks pieces that end at the wall's foot or above it and are almost flat. Both
        // conditions are needed: a deeper piece would have its visible side covered by boards.
        for (const auto& b : L.blocks)
            if (b.top + b.h <= L.backBottom + 2 && b.depth <= 0.035)
                PaintBlock(b);
    }

    void Furniture()
    {
        // Takes precisely the blocks BackFurniture leaves, by negating its test, so a block is
        // painted once. If one test changes, the other must too.
        std::vector<const Block*> order;
        for (const auto& b : L.blocks)
            if (!(b.top + b.h <= L.backBottom + 2 && b.depth <= 0.035))
                order.push_back(&b);
        // Feet higher in the picture are farther away and go first. Equal rows keep the order in
        // which the recipe added them.
        std::stable_sort(order.begin(), order.end(),
                         [](const Block* a, const Block* b) { return a->top + a->h < b->top + b->h; });
        for (const Block* b : order)
            PaintBlock(*b);
    }

    // ---- crime-scene marks ----------------------------------------------------------------------------------------
    void Chalk()
    {
        // a body outline in its own units, laid flat on the floor (squashed vertically)
        static const double body[][2] = {{0, -250},   {38, -236},   {50, -200},  {36, -166},  {90, -150},   {190, -190},
                                         {214, -170}, {110, -112},  {96, -20},   {150, 150},  {170, 250},   {130, 262},
                                         {70, 120},   {20, 40},     {-30, 120},  {-80, 255},  {-122, 244},  {-96, 120},
                                         {-80, -20},  {-100, -100}, {-200, -30}, {-222, -52}, {-110, -152}, {-36, -166},
                                         {-50, -200}, {-38, -236}};
        const double s = L.chalkScale, a = L.chalkAngle;
        // Goes over the outline three times with fresh jitter: one bold stroke and two thin faint
        // ones beside it, like rubbed chalk.
        for (int pass = 0; pass < 3; ++pass) {
            cairo_new_path(cr());
            const int n = sizeof body / sizeof body[0];
            std::vector<Point> pts;
            for (int i = 0; i < n; ++i) {
                const double bx = body[i][0] * s, by = body[i][1] * s;
                const double rx = bx * std::cos(a) - by * std::sin(a), ry = bx * std::sin(a) + by * std::cos(a);
                // After turning, the figure is stretched to 1.25 across and squashed to 0.36 down.
                // The crown of the head, 250 above the centre, ends 90 rows above it at scale 1
                // and angle 0.
                pts.push_back({L.chalkAt.x + rx * 1.25 + rng.Range(-3, 3), L.chalkAt.y + ry * 0.36 + rng.Range(-2, 2)});
            }
            cairo_move_to(cr(), pts[0].x, pts[0].y);
            for (int i = 0; i < n; ++i) {
                const Point& p0 = pts[i];
                const Point& p1 = pts[(i + 1) % n];
                // Both control points lie on the line between the two points, so the pieces are
                // straight and the round joins soften the bends.
                cairo_curve_to(cr(), p0.x + (p1.x - p0.x) * 0.3, p0.y + (p1.y - p0.y) * 0.3, p0.x + (p1.x - p0.x) * 0.7,
                               p0.y + (p1.y - p0.y) * 0.7, p1.x, p1.y);
            }
            cairo_close_path(cr());
            pen.Source(H(0xF4F4EE).WithAlpha(pass == 0 ? 0.85 : 0.3));
            cairo_set_line_width(cr(), pass == 0 ? 7 : 3);
            cairo_set_line_join(cr(), CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr());
        }
        // a few dried drops near the head
        for (int i = 0; i < 7; ++i) {
            const double dx = rng.Range(-140, 160), dy = rng.Range(-70, 40);
            const double ry = rng.Range(3, 7), rx = rng.Range(5, 16);
            pen.Ellipse(L.chalkAt.x + dx, L.chalkAt.y - 70 + dy, rx, ry);
            pen.Source(H(0x5A0E10).WithAlpha(0.75));
            cairo_fill(cr());
        }
    }

    void Markers()
    {
        int n = 1;
        for (const auto& m : L.markers) {
            // Grows from 0.7 at the foot of the back wall to 1.2 at the picture's bottom, so a
            // tent is about 45 wide at the back and 77 at the front.
            const double depthScale = 0.7 + 0.5 * (m.y - L.backBottom) / (L.height - L.backBottom);
            const double w = 64 * depthScale, h = 56 * depthScale;
            ContactShadow(m.x - w / 2, m.y, w, 10 * depthScale);
            pen.FillPolygon(
                {{m.x - w / 2, m.y}, {m.x - w * 0.32, m.y - h}, {m.x + w * 0.32, m.y - h}, {m.x + w / 2, m.y}},
                H(0xF2C21A));
            pen.FillPolygon({{m.x + w * 0.32, m.y - h},
                             {m.x + w / 2, m.y},
                             {m.x + w * 0.62, m.y - 6},
                             {m.x + w * 0.42, m.y - h - 4}},
                            H(0xB08A0E));
            // Numbers follow the order of the marker list, starting at 1.
            const std::string label = std::to_string(n++);
            pen.Text(m.x, m.y - h * 0.45, label.c_str(), 30 * depthScale, H(0x111111), true, 0, true);
        }
    }

    void Tape()
    {
        const bool left = L.tapeLeft;
        // Starts beyond the side edge and ends below the bottom one, so no cut end is seen.
        const double x0 = left ? -40 : L.width + 40, y0 = L.height - 520;
        const double x1 = left ? 720 : L.width - 720, y1 = L.height + 40;
        // On the left the tape runs 760 across and 560 down, about 36 degrees over a length of
        // 944. On the right the angle is about 144 degrees.
        const double ang = std::atan2(y1 - y0, x1 - x0), len = std::hypot(x1 - x0, y1 - y0);
        cairo_save(cr());
        cairo_translate(cr(), x0, y0);
        cairo_rotate(cr(), ang);
        pen.FillRect(0, -30 + 10, len, 64, H(0x000000).WithAlpha(0.35)); // shadow
        pen.FillRect(0, -32, len, 60, H(0xF5CE1E));
        pen.FillRect(0, -32, len, 5, H(0x1A1A1A));
        pen.FillRect(0, 23, len, 5, H(0x1A1A1A));
        const bool flipped = !left;
        // With a length of 944 the text starts at 30 and at 590; what runs past the picture is cut
        // off.
        for (double x = 30; x < len - 200; x += 560) {
            cairo_save(cr());
            // On the right the tape's own axis points leftwards, which would turn the letters
            // upside down. Turning by half a circle about the text's far end makes them upright
            // again.
            if (flipped) {
                cairo_translate(cr(), x + 520, 0);
                cairo_rotate(cr(), M_PI);
                pen.Text(0, 13, "CRIME SCENE  DO NOT CROSS", 34, H(0x151515), true);
            } else {
                pen.Text(x, 13, "CRIME SCENE  DO NOT CROSS", 34, H(0x151515), true);
            }
            cairo_restore(cr());
        }
        cairo_restore(cr());
    }

    void Caption()
    {
        if (L.caption.empty())
            return;
        const double x = (L.backLeft + L.backRight) / 2, y = L.backTop + 60;
        pen.RoundRect(x - 150, y - 40, 300, 80, 10);
        pen.Source(H(0x1A1410).WithAlpha(0.85));
        cairo_fill(cr());
        // The sign glows pink outdoors when there is more than one lamp, and is amber otherwise.
        pen.Text(x, y, L.caption.c_str(), 44, L.lamps.size() > 1 && L.outdoor ? H(0xFF5E8A) : H(0xE8C46A), true, 0,
                 true);
    }

    // ---- light ----------------------------------------------------------------------------------------------------
    void Light()
    {
        // Light is collected in a picture of its own and applied once. Adding lamps straight to
        // the room would bleach its colours instead of revealing them.
        Image light(L.width, L.height);
        {
            Pen lp(light);
            // The ambient colour goes first, as the level to which lamps and windows add.
            lp.FillRect(0, 0, L.width, L.height, L.ambient);
            for (const auto& lamp : L.lamps) {
                const Color c = lamp.color.Scaled(lamp.strength);
                // The pool of light is centred 35 percent of the radius below the lamp and is
                // wider than high. LightAt repeats these numbers, so the two must change together.
                lp.Glow(lamp.x, lamp.y + lamp.radius * 0.35, lamp.radius * 1.2, lamp.radius, c.WithAlpha(0.95),
                        CAIRO_OPERATOR_ADD);
            }
            for (const auto& w : L.windows) {
                // a cold shaft from the window down onto the floor
                const double fx = w.x + w.w / 2 + (w.x + w.w / 2 - L.vp.x) * 0.6;
                cairo_pattern_t* p = cairo_pattern_create_linear(0, w.y, 0, L.height);
                const Color c = Color{0.55, 0.68, 0.95};
                cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.55);
                cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0.0);
                lp.Polygon({{w.x, w.y},
                            {w.x + w.w, w.y},
                            {fx + w.w * 1.3, double(L.height)},
                            {fx - w.w * 1.3, double(L.height)}});
                cairo_set_operator(lp.cr(), CAIRO_OPERATOR_ADD);
                cairo_set_source(lp.cr(), p);
                cairo_fill(lp.cr());
                cairo_pattern_destroy(p);
                // Put back to normal so that later plain drawing with this pen does not add up.
                cairo_set_operator(lp.cr(), CAIRO_OPERATOR_OVER);
                lp.Glow(w.x + w.w / 2, w.y + w.h / 2, w.w, w.h, Color{0.5, 0.6, 0.85, 0.6}, CAIRO_OPERATOR_ADD);
            }
        }
        cairo_save(cr());
        // Multiplying keeps a surface's colour where the light is white and darkens it elsewhere.
        // The light cannot brighten the room beyond what was painted.
        cairo_set_operator(cr(), CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_surface(cr(), light.Surface(), 0, 0);
        cairo_paint(cr());
        cairo_restore(cr());
    }

    // Comes after Light, so lamps are not dimmed by the shade they hang in and look lit.
    void LampBodies()
    {
        for (const auto& lamp : L.lamps) {
            const Color shade = lamp.color.Mix(H(0xFFFFFF), 0.3);
            switch (lamp.kind) {
            case LampKind::Pendant:
                pen.Line(lamp.x, 0, lamp.x, lamp.y - 40, H(0x111111), 4);
                pen.FillPolygon({{lamp.x - 30, lamp.y - 44},
                                 {lamp.x + 30, lamp.y - 44},
                                 {lamp.x + 90, lamp.y},
                                 {lamp.x - 90, lamp.y}},
                                H(0x2A2A2A));
                pen.Ellipse(lamp.x, lamp.y, 90, 12);
                pen.Source(shade);
                cairo_fill(cr());
                break;
            case LampKind::Bulb:
                pen.Line(lamp.x, 0, lamp.x, lamp.y - 20, H(0x111111), 3);
                pen.Ellipse(lamp.x, lamp.y, 16, 22);
                pen.Source(shade);
                cairo_fill(cr());
                break;
            case LampKind::Desk:
            case LampKind::Floor: {
                // A floor lamp stands 40 rows below the wall foot, however high its light is; a
                // desk lamp's base is a fixed 130 below the light.
                const double baseY = lamp.kind == LampKind::Floor ? L.backBottom + 40 : lamp.y + 130;
                pen.Line(lamp.x, lamp.y, lamp.x, baseY, H(0x2A2418), 7);
                pen.Ellipse(lamp.x, baseY, 40, 10);
                pen.Source(H(0x2A2418));
                cairo_fill(cr());
                pen.FillPolygon({{lamp.x - 40, lamp.y - 70},
                                 {lamp.x + 40, lamp.y - 70},
                                 {lamp.x + 70, lamp.y},
                                 {lamp.x - 70, lamp.y}},
                                lamp.color.Mix(H(0x2E6A3A), lamp.kind == LampKind::Desk ? 0.5 : 0.0).Scaled(0.9));
                pen.Ellipse(lamp.x, lamp.y, 70, 10);
                pen.Source(shade);
                cairo_fill(cr());
                break;
            }
            case LampKind::Street:
                pen.Line(lamp.x, lamp.y, lamp.x, L.backBottom + 20, H(0x1A1A1E), 12);
                // The arm carries the head 70 columns left of the post, while the light's position
                // stays at the post.
                pen.Line(lamp.x, lamp.y, lamp.x - 70, lamp.y - 30, H(0x1A1A1E), 10);
                pen.FillPolygon({{lamp.x - 110, lamp.y - 40},
                                 {lamp.x - 30, lamp.y - 40},
                                 {lamp.x - 50, lamp.y},
                                 {lamp.x - 90, lamp.y}},
                                H(0x1A1A1E));
                pen.Ellipse(lamp.x - 70, lamp.y, 22, 8);
                pen.Source(shade);
                cairo_fill(cr());
                break;
            case LampKind::Spot:
                pen.FillRect(lamp.x - 26, lamp.y - 10, 52, 34, H(0x1E1E1E));
                pen.Ellipse(lamp.x, lamp.y + 26, 24, 8);
                pen.Source(shade);
                cairo_fill(cr());
                break;
            case LampKind::Sconce:
                pen.FillPolygon({{lamp.x - 30, lamp.y + 20},
                                 {lamp.x + 30, lamp.y + 20},
                                 {lamp.x + 20, lamp.y - 30},
                                 {lamp.x - 20, lamp.y - 30}},
                                shade);
                break;
            case LampKind::Neon:
                if (L.outdoor) {
                    // a neon sign on the brick wall
                    pen.RoundRect(lamp.x - 150, lamp.y - 60, 300, 110, 20);
                    pen.Source(H(0x0C0C14).WithAlpha(0.7));
                    // Keeps the outline after filling, so the same path can be stroked as the
                    // glowing tube.
                    cairo_fill_preserve(cr());
                    pen.Source(shade);
                    cairo_set_line_width(cr(), 6);
                    cairo_stroke(cr());
                    pen.Text(lamp.x, lamp.y - 4, "OPEN", 64, shade, true, 0, true);
                } else {
                    pen.RoundRect(lamp.x - 140, lamp.y - 14, 280, 28, 14);
                    pen.Source(shade);
                    cairo_fill(cr());
                }
                break;
            }
            // bloom around the bulb
            pen.Glow(lamp.x, lamp.y, lamp.radius * 0.45, lamp.radius * 0.45, lamp.color.WithAlpha(0.35 * lamp.strength),
                     CAIRO_OPERATOR_SCREEN);
        }
    }

    void Vignette()
    {
        // Clear within 0.45 of the height, about 691 pixels at the default size, then darker up to
        // 60 percent at about 1475. The centre lies a little below the middle of the picture.
        cairo_pattern_t* p = cairo_pattern_create_radial(L.width / 2.0, L.height * 0.55, L.height * 0.45, L.width / 2.0,
                                                         L.height * 0.55, L.width * 0.72);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.02, 0.05, 0.6);
        cairo_rectangle(cr(), 0, 0, L.width, L.height);
        cairo_set_source(cr(), p);
        cairo_fill(cr());
        cairo_pattern_destroy(p);
    }
};

} // namespace

// Runs the layers from far to near. Boards come after the flat furniture they hang on and before
// the pieces standing in front; marks and tape lie on top of those. Light then tints everything
// painted so far, and lamp bodies and vignette follow it.
Image RoomPainter::Paint(const RoomLayout& layout, Rng& rng)
{
    Image img(layout.width, layout.height);
    {
        // The inner scope ends the Painter, and with it its cairo context, before the image is
        // flushed and returned.
        Painter p(layout, rng, img);
        p.Walls();
        p.Windows();
        p.Frames();
        p.Caption();
        p.Floor();
        p.BackFurniture();
        p.Shelves();
        p.SideShelves();
        p.Furniture();
        p.Chalk();
        p.Markers();
        p.Tape();
        p.Light();
        p.LampBodies();
        p.Vignette();
    }
    img.Flush();
    return img;
}

// Estimates the light on a point without painting, for the same lamps and vignette that Paint
// uses. The windows' shafts and the bloom round the bulbs are not included.
Color RoomPainter::LightAt(const RoomLayout& L, double x, double y)
{
    Color c = L.ambient;
    for (const auto& lamp : L.lamps) {
        // Distance in units of the glow's own ellipse, so 1 is its rim and anything beyond gets
        // nothing from this lamp.
        const double dx = (x - lamp.x) / (lamp.radius * 1.2), dy = (y - (lamp.y + lamp.radius * 0.35)) / lamp.radius;
        const double d = std::sqrt(dx * dx + dy * dy);
        if (d >= 1)
            continue;
        // Follows the two stretches of Pen::Glow's gradient. Both come to 1 - d: at 0.2 the factor
        // is 0.8, at 0.45 it is 0.55 and at 0.8 it is 0.2.
        const double f = d < 0.45 ? 1.0 - d / 0.45 * 0.45 : 0.55 * (1.0 - (d - 0.45) / 0.55);
        // The 0.95 is the opacity Light gives its glows.
        c.r += lamp.color.r * lamp.strength * 0.95 * f;
        c.g += lamp.color.g * lamp.strength * 0.95 * f;
        c.b += lamp.color.b * lamp.strength * 0.95 * f;
    }
    // Both axes are divided by the width, because the vignette is a circle and not an ellipse.
    const double vx = (x - L.width / 2.0) / (L.width * 0.72), vy = (y - L.height * 0.55) / (L.width * 0.72);
    const double r = std::sqrt(vx * vx + vy * vy);
    const double inner = (L.height * 0.45) / (L.width * 0.72);
    // Full light up to the inner circle, then down to 0.4 at the outer one. In the top left corner
    // of a 2048 by 1536 picture r is about 0.90 and inner about 0.47, which leaves a factor of
    // about 0.51.
    const double v = r <= inner ? 1.0 : 1.0 - 0.6 * std::min(1.0, (r - inner) / (1 - inner));
    // Light above 1 is cut before the vignette, as the light picture cannot hold more than full
    // brightness either.
    return {std::min(1.0, c.r) * v, std::min(1.0, c.g) * v, std::min(1.0, c.b) * v, 1};
}

} // namespace baker
