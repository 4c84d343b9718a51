#pragma once
#include <string>

namespace baker {

// How big a thing is in the world, so a room shows a chair larger than a cake slice and a die smaller than a mug:
// every object word has its real longest side in centimetres. Drawn sizes grow with that length (less than in
// proportion: a room cannot show a key at a twentieth of a chair and still be played), shrink with the depth the
// object stands at, and stop at the smallest size a player can find and tap.
class ObjectSizes {
public:
    enum class Class { Small, Medium, Large, Furniture };
    struct Range {
        double lo, hi;  // picture pixels at the front row of the room, before the perspective scale
        bool floorOnly; // too big or too heavy for a shelf or a table
        bool noShelf;   // stands on the floor or on furniture tops, not on wall shelves
    };

    // The longest side of the real thing in centimetres; 0 for a word the table does not know.
    static double Centimetres(const std::string& word);
    static bool Knows(const std::string& word) { return Centimetres(word) > 0; }
    static Class Of(const std::string& word);
    // Picture pixels for a real length at the front row of the room.
    static double PixelsFor(double centimetres);
    static Range For(const std::string& word);
    // Cloth and paper: on a floor or a table top they lie flat, seen foreshortened, not standing up.
    static bool LiesFlat(const std::string& word);

    // Scene units below which a player cannot find and tap an object without zooming: small things are enlarged up
    // to this, never further.
    static constexpr double kMinTapSize = 58;
};

} // namespace baker
