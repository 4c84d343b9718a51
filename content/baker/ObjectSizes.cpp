/*
 * Maps a word to a size class, and a class to a pixel range with placement limits. The two steps
 * stay separate, so a word changes size by editing the table in Of(), and a size is retuned for
 * all its words in For(). Neither step reports failure: a word missing from the table is treated
 * as Medium.
 */
#include "ObjectSizes.h"

#include <map>

namespace baker {

ObjectSizes::Class ObjectSizes::Of(const std::string& word) {
    // Built on the first call and then only read. Words are matched exactly, including case.
    // Medium words need no row, so the table lists just the exceptions.
    static const std::map<std::string, Class> table = {
        // furniture-sized: only on the floor
        {"chair", Class::Furniture}, {"bicycle", Class::Furniture}, {"ladder", Class::Furniture},
        {"toilet", Class::Furniture}, {"shower", Class::Furniture}, {"oildrum", Class::Furniture},
        {"cart", Class::Furniture}, {"filecabinet", Class::Furniture}, {"couch", Class::Furniture},
        {"bathtub", Class::Furniture}, {"cone", Class::Furniture}, {"broom", Class::Furniture},
        {"extinguisher", Class::Furniture}, {"wastebasket", Class::Furniture},
        // large things: floor or furniture tops
        {"potplant", Class::Large}, {"umbrella", Class::Large}, {"suitcase", Class::Large}, {"basket", Class::Large},
        {"bucket", Class::Large}, {"package", Class::Large}, {"cardbox", Class::Large}, {"log", Class::Large},
        {"bricks", Class::Large}, {"watermelon", Class::Large}, {"coat", Class::Large}, {"backpack", Class::Large},
        {"shoppingbags", Class::Large}, {"rock", Class::Large}, {"moneybag", Class::Large}, {"jeans", Class::Large},
        // small things
        {"label", Class::Small}, {"receipt", Class::Small}, {"tickets", Class::Small}, {"memo", Class::Small},
        {"tissue", Class::Small}, {"plug", Class::Small}, {"floppy", Class::Small}, {"sock", Class::Small},
        {"cutlery", Class::Small}, {"mousetrap", Class::Small}, {"bagel", Class::Small}, {"pretzel", Class::Small},
        {"croissant", Class::Small}, {"apple", Class::Small}, {"banana", Class::Small}, {"pear", Class::Small},
        {"grapes", Class::Small}, {"cookie", Class::Small}, {"donut", Class::Small}, {"soda", Class::Small},
        {"tumbler", Class::Small}, {"teacup", Class::Small}, {"mug", Class::Small}, {"cocktail", Class::Small},
        {"wineglass", Class::Small}, {"champagne", Class::Small}, {"bulb", Class::Small}, {"cap", Class::Small},
        {"cake", Class::Small}, {"knot", Class::Small}, {"milk", Class::Small}, {"jar", Class::Small},
        {"bubbles", Class::Small}, {"glove", Class::Small}, {"notebook", Class::Small}, {"document", Class::Small},
        {"bread", Class::Small}, {"plate", Class::Small}, {"scarf", Class::Small}, {"bellhop", Class::Small},
        // hand-sized things among the easy hidden objects
        {"lemon", Class::Small}, {"spoon", Class::Small}, {"honey", Class::Small}, {"knife", Class::Small},
        {"cheese", Class::Small}, {"glasses", Class::Small}, {"feather", Class::Small}, {"compass", Class::Small},
        {"candle", Class::Small}, {"flashlight", Class::Small}, {"heel", Class::Small}, {"alarm", Class::Small},
        {"mushroom", Class::Small}, {"scissors", Class::Small}, {"toothbrush", Class::Small}, {"sponge", Class::Small},
        {"soap", Class::Small}, {"lotion", Class::Small}, {"razor", Class::Small}, {"hotdog", Class::Small},
        {"fries", Class::Small}, {"burger", Class::Small}, {"pie", Class::Small}, {"sandwich", Class::Small},
        {"pancakes", Class::Small}, {"goggles", Class::Small}, {"stethoscope", Class::Small}, {"mask", Class::Small},
        {"sake", Class::Small}, {"beer", Class::Small}, {"bell", Class::Small},
    };
    const auto it = table.find(word);
    // A misspelt word also ends up here and gets 90 to 130 pixels with no placement limit.
    return it == table.end() ? Class::Medium : it->second;
}

// The values follow the order of the Range fields: lo, hi, floorOnly, noShelf. Neighbouring ranges
// overlap up to Large, so a Small thing at 96 can be bigger than a Medium one at 90, while
// Furniture starts at 165, above the 160 where Large ends.
ObjectSizes::Range ObjectSizes::For(Class c) {
    switch (c) {
        case Class::Small: return {62, 96, false, false};
        case Class::Medium: return {90, 130, false, false};
        case Class::Large: return {125, 160, false, true};
        // Both flags are set, so a caller that tests only noShelf still keeps furniture off the
        // shelves.
        case Class::Furniture: return {165, 190, true, true};
    }
    // Reached only by a value outside the four enumerators. It repeats the Medium row, so change
    // the two together.
    return {90, 130, false, false};
}

}  // namespace baker
