#pragma once
#include <string>

namespace baker {

// How big a thing is in the world, so a room shows a chair larger than a cake slice: every clutter word has a size
// class, a range of picture sizes at the front of the room, and whether it can only stand on the floor.
class ObjectSizes {
public:
    enum class Class { Small, Medium, Large, Furniture };
    struct Range {
        double lo, hi;    // picture pixels at the front row of the room, before the perspective scale
        bool floorOnly;   // too big or too heavy for a shelf or a table
        bool noShelf;     // stands on the floor or on furniture tops, not on wall shelves
    };

    static Class Of(const std::string& word);
    static Range For(Class c);
    static Range For(const std::string& word) { return For(Of(word)); }
};

}  // namespace baker
