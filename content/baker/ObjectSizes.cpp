/*
 * Gives object words a real-world size and derives from it a size class, a range of drawing sizes
 * in pixels and placement flags. Centimetres is the base: Of sorts its result into classes, and
 * For passes it through PixelsFor and widens it into a range. A word without a listed size still
 * gets a usable answer from both. LiesFlat is separate and uses its own word list.
 */
#include "ObjectSizes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace baker {

// Gives 0 for a word that is not listed. Every listed size is above zero, so 0 can only mean
// unknown, and both Of and For rely on that. A new entry must therefore be positive too.
double ObjectSizes::Centimetres(const std::string& word) {
    // Longest side of a typical one, in centimetres.
    static const std::map<std::string, double> table = {
        // furniture and other floor things
        {"chair", 90}, {"bicycle", 170}, {"ladder", 180}, {"toilet", 75}, {"shower", 90}, {"oildrum", 90},
        {"cart", 100}, {"filecabinet", 130}, {"couch", 200}, {"bathtub", 170}, {"cone", 70}, {"broom", 130},
        {"extinguisher", 60}, {"wastebasket", 40}, {"barberpole", 100}, {"skis", 170}, {"sled", 110},
        {"fuelpump", 160}, {"wheel", 65}, {"ringbuoy", 75}, {"guitar", 100}, {"moai", 120}, {"urn", 50},
        {"amphora", 60}, {"tv", 80}, {"desktop", 55}, {"printer", 45}, {"fishingpole", 180}, {"coat", 100},
        {"dress", 110}, {"kimono", 130}, {"labcoat", 105}, {"jeans", 100}, {"skateboard", 80}, {"telescope", 90},
        {"bow", 140}, {"swords", 90}, {"shield", 70}, {"bucket", 30}, {"suitcase", 65},
        {"umbrella", 90}, {"potplant", 45}, {"basket", 40}, {"package", 45}, {"cardbox", 45}, {"log", 60},
        {"bricks", 40}, {"rock", 35}, {"backpack", 50}, {"shoppingbags", 45}, {"moneybag", 40}, {"toolbox", 50},
        {"saw", 65}, {"axe", 70}, {"drum", 50}, {"kite", 80}, {"violin", 60}, {"trumpet", 50}, {"saxophone", 70},
        {"banjo", 90}, {"accordion", 50}, {"pinata", 60}, {"teddy", 40}, {"dolls", 30}, {"balloon", 35},
        {"basketball", 24}, {"ball", 22}, {"bowling", 22}, {"rollerskate", 30}, {"window", 100}, {"satellite", 60},
        {"microscope", 40}, {"alembic", 35}, {"crown", 22}, {"trophy", 35}, {"frame", 50}, {"mirror", 50},
        {"clock", 35}, {"shirt", 70}, {"scales", 40}, {"lantern", 35}, {"oillamp", 30}, {"placard", 60},
        {"anchor", 80}, {"helmet", 30}, {"boot", 30}, {"chain", 60}, {"radio", 35}, {"laptop", 35},
        {"briefcase", 45}, {"handbag", 35}, {"tophat", 30}, {"womanshat", 35}, {"bouquet", 45}, {"sunflower", 60}, {"dart", 40},
        {"headphones", 20}, {"telephone", 22}, {"videocamera", 25}, {"camera", 14}, {"moviecamera", 40},
        {"gamepad", 16}, {"joystick", 20}, {"boomerang", 45}, {"billiard", 6}, {"fax", 35}, {"keyboard", 45},
        {"abacus", 30}, {"hourglass", 20}, {"crystalball", 15}, {"teapot", 22}, {"watermelon", 35},
        {"pineapple", 30}, {"cake", 12}, {"pizza", 35}, {"baguette", 60}, {"bread", 25}, {"cactus", 35},
        {"hibiscus", 15}, {"tulip", 35}, {"rose", 40}, {"seedling", 12}, {"herb", 20}, {"palette", 35},
        {"mask", 22}, {"scroll", 35}, {"map", 50}, {"newspaper", 40}, {"books", 30}, {"openbook", 30},
        {"book", 24}, {"ledger", 28}, {"notebook", 22}, {"folder", 32}, {"document", 30}, {"clipboard", 32},
        {"calendar", 25}, {"chart", 30}, {"memo", 15}, {"tickets", 12}, {"ticket", 8}, {"receipt", 12},
        {"label", 6}, {"envelope", 22}, {"bookmark", 15}, {"film", 25}, {"clapper", 28}, {"cassette", 10},
        {"floppy", 9}, {"disc", 12}, {"pager", 7}, {"phone", 15}, {"mouse", 11}, {"tie", 50}, {"scarf", 60},
        {"sock", 25}, {"glove", 24}, {"shoe", 28}, {"heel", 24}, {"cap", 25}, {"goggles", 18}, {"pouch", 18},
        {"wallet", 11}, {"sunglasses", 14}, {"glasses", 13}, {"stethoscope", 40}, {"pistol", 20}, {"dagger", 30},
        {"knife", 22}, {"hammer", 30}, {"wrench", 25}, {"screwdriver", 20}, {"flashlight", 20}, {"hook", 12},
        {"magnet", 8}, {"battery", 5}, {"bolt", 5}, {"gear", 8}, {"plug", 7}, {"bulb", 11}, {"knot", 30},
        {"plunger", 50}, {"toothbrush", 18}, {"sponge", 11}, {"soap", 9}, {"lotion", 16}, {"razor", 14},
        {"tissue", 22}, {"bubbles", 15}, {"thermometer", 13}, {"bandage", 7}, {"syringe", 12}, {"testtube", 15},
        {"petri", 9}, {"dna", 20}, {"magnifier", 18}, {"compass", 7}, {"watch", 5}, {"stopwatch", 6},
        {"alarm", 14}, {"bell", 10}, {"bellhop", 9}, {"microphone", 20}, {"medal", 8}, {"amulet", 5},
        {"feather", 20}, {"pen", 14}, {"pencil", 17}, {"ruler", 30}, {"scissors", 17}, {"candle", 20},
        {"lipstick", 8}, {"ribbon", 15}, {"yarn", 10}, {"thread", 5}, {"needle", 5}, {"safetypin", 4},
        {"beads", 25}, {"yoyo", 6}, {"puzzle", 5}, {"pawn", 5}, {"dice", 1.6}, {"coin", 2.5}, {"ring", 2.2},
        {"gem", 2.5}, {"key", 6}, {"oldkey", 9}, {"padlock", 6}, {"paperclip", 3.5}, {"pill", 1.8},
        {"card", 8.5}, {"banknote", 15}, {"cigarette", 8}, {"candy", 4}, {"lollipop", 12}, {"icecube", 3},
        {"blooddrop", 2}, {"tooth", 2}, {"bone", 25}, {"shell", 8}, {"chestnut", 3}, {"clover", 5},
        {"leaf", 8}, {"fallenleaf", 8}, {"maple", 10}, {"mushroom", 8}, {"egg", 6}, {"garlic", 6},
        {"onion", 8}, {"tomato", 7}, {"lemon", 8}, {"pepper", 10}, {"carrot", 18}, {"avocado", 11},
        {"apple", 8}, {"pear", 10}, {"banana", 19}, {"grapes", 15}, {"cherries", 5}, {"cheese", 12},
        {"croissant", 13}, {"pretzel", 12}, {"bagel", 10}, {"cookie", 7}, {"donut", 9}, {"cupcake", 8},
        {"pie", 22}, {"pancakes", 15}, {"sandwich", 13}, {"burger", 11}, {"fries", 12}, {"hotdog", 16},
        {"honey", 11}, {"saltshaker", 8}, {"chopsticks", 22}, {"spoon", 16}, {"cutlery", 20}, {"plate", 26},
        {"mug", 10}, {"teacup", 9}, {"tumbler", 9}, {"soda", 15}, {"milk", 20}, {"jar", 14}, {"cocktail", 16},
        {"wineglass", 20},
        // vector clip art
        {"carton", 40}, {"wickerbasket", 35}, {"paperbag", 35}, {"strongbox", 30}, {"strawberry", 4}, {"orange", 8},
        {"lime", 6}, {"applecore", 7}, {"applepie", 24}, {"champignon", 6}, {"rubberstamp", 8}, {"tapedispenser", 15},
        {"eraser", 5}, {"pinnednote", 10}, {"ballpen", 14}, {"iron", 25}, {"hurricanelamp", 30}, {"leafrake", 150},
        {"paintroller", 30}, {"horseshoemagnet", 8}, {"scalpel", 15}, {"vacuum", 100}, {"oldcamera", 14},
        {"pillbottle", 9}, {"flask", 20}, {"acorn", 3}, {"potato", 9}, {"daffodil", 35}, {"hikingboot", 30},
        {"birthdaycake", 25}, {"partyhat", 20}, {"champagne", 30}, {"sake", 15}, {"beer", 16}, {"mousetrap", 10}, {"gift", 25},
        {"spiderweb", 40}, {"skull", 20},
    };
    // Uses find because the table is const, and operator[] would have to insert a missing word.
    const auto it = table.find(word);
    return it == table.end() ? 0.0 : it->second;
}

// The limits are tested from large to small, so each line only sees sizes the lines before it let
// through. An unknown word has to be caught first, or its 0 would fall through to Small.
ObjectSizes::Class ObjectSizes::Of(const std::string& word) {
    const double cm = Centimetres(word);
    if (cm <= 0) return Class::Medium;
    // The 85 and 40 limits here are the same ones For uses for its two flags. Change them in both
    // places, or an object's class and its flags stop agreeing.
    if (cm >= 85) return Class::Furniture;
    if (cm >= 40) return Class::Large;
    // The limit belongs to Small: a cake at 12 cm is Small, a thermometer at 13 cm is Medium.
    // Likewise exactly 40 cm is already Large.
    return cm <= 12 ? Class::Small : Class::Medium;
}

// Examples: a die of 1.6 cm gets about 39 pixels and a mug of 10 cm about 98. The cap of 230 is
// reached at about 55 cm, so a 90 cm chair and a 200 cm couch come out equally large. Sizes under
// 0.5 cm are raised to 0.5, which puts the lower end at about 22 pixels and keeps a negative value
// away from the root.
double ObjectSizes::PixelsFor(double centimetres) {
    // Less than in proportion (the square root, roughly): a chair stays under twice a kettle and a die under half a
    // mug once both are enlarged to the smallest size a player can tap.
    return std::min(230.0, 31.0 * std::pow(std::max(centimetres, 0.5), 0.5));
}

ObjectSizes::Range ObjectSizes::For(const std::string& word) {
    // An unknown word is treated as 20 cm, which lies between the limits of 12 and 40 and so
    // matches the Medium that Of returns for it. Its range is about 130 to 147 pixels with both
    // flags false.
    const double cm = Centimetres(word) > 0 ? Centimetres(word) : 20;
    // The cap in PixelsFor applies before the range is spread by 6 percent each way, so the
    // largest objects run from about 216 to 244 pixels, above the 230 cap. A mug gets about 92 to
    // 104.
    const double px = PixelsFor(cm);
    // big things stand on the floor, bulky ones on furniture tops, not on a wall board
    return {px * 0.94, px * 1.06, cm >= 85, cm >= 40};
}

}  // namespace baker

namespace baker {

// Membership does not depend on the size table: a coat is 100 cm, hence Furniture in Of, and still
// lies flat. Code that uses both answers has to expect that mix.
bool ObjectSizes::LiesFlat(const std::string& word) {
    static const std::set<std::string> flat = {"shirt", "jeans", "coat", "dress", "kimono", "labcoat", "scarf", "sock", "tie",
                                               "newspaper", "map", "document", "memo", "receipt", "envelope", "folder",
                                               "openbook", "chart", "pinnednote", "banknote", "film"};
    // The match is exact, so a word missing from the list, or spelled differently, gives false. A
    // new flat object has to be added here as well as to the size table.
    return flat.count(word) != 0;
}

}  // namespace baker
