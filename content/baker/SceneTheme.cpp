/*
 * Holds the fixed table of crime scenes and widens each one's clutter before a caller sees it. The
 * first call of All builds the table and runs Furnish over it. Furnish asks PoolsOf which word
 * pools suit the room and takes words from Pool in turn, leaving out hidden objects and repeats.
 * Later calls hand out the same finished list. LayoutMembers stands apart from this: it says which
 * of a difficulty's ten hidden words belong to each layout, so the order of the hidden words in
 * the table carries meaning.
 */
#include "SceneTheme.h"

#include <map>
#include <set>

namespace baker {

using WS = RoomLayout::WallStyle;
using FS = RoomLayout::FloorStyle;
using R = SceneTheme::Recipe;

// Shortens the eleven colours in each table row. They are matched to the theme by position and all
// have one type, so the compiler accepts two of them swapped; keep their order when editing a row.
static Color H(uint32_t rgb) { return Color::Hex(rgb); }

// Gives positions within a difficulty's ten words, not indexes into the whole hidden list;
// ObjectName compares them with index % kItemsPerDifficulty. The reference stays valid for the
// whole run. The layout indexes the array directly, so callers must pass 0, 1 or 2.
const std::vector<int>& SceneTheme::LayoutMembers(int layout) {
    // Layouts 0 and 1 split the ten words between them, while layout 2 mixes both halves, so
    // members 0, 2, 5, 7 and 9 serve two layouts each and the others one. For the first ten
    // Kitchen words, layout 2 is knife, mug, lemon, champagne and pineapple. Moving a word within
    // its ten can therefore change the level sets it appears in.
    static const std::vector<int> sets[kLayouts] = {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {0, 2, 5, 7, 9}};
    return sets[layout];
}

namespace {

// Things found in rooms of a kind, to fill a scene's clutter out to many different kinds.
const std::vector<std::string>& Pool(const std::string& name) {
    // Order within a pool matters: Furnish offers word i in round i, so words near the front go in
    // before the limit is reached and those near the end may not. A word may stand in several
    // pools, as bucket does in tools, garden and store, because Furnish drops repeats. A word
    // added here can end up in a scene's clutter, so the emoji library needs a picture for it.
    static const std::map<std::string, std::vector<std::string>> pools = {
        {"food", {"strawberry", "apple", "orange", "applepie", "lime", "potato", "applecore", "champignon", "banana", "pear", "grapes", "bread", "cookie", "donut", "cupcake", "pie", "cheese", "croissant",
                  "pretzel", "bagel", "egg", "tomato", "onion", "carrot", "lemon", "honey", "baguette", "milk"}},
        {"table", {"birthdaycake", "plate", "cutlery", "spoon", "mug", "teacup", "tumbler", "wineglass", "jar", "soda", "teapot",
                   "saltshaker", "chopsticks", "cocktail"}},
        {"tools", {"paintroller", "hammer", "strongbox", "horseshoemagnet", "leafrake", "hurricanelamp", "wrench", "screwdriver", "saw", "toolbox", "flashlight", "bolt", "gear", "magnet", "chain",
                   "hook", "battery", "plug", "bulb", "helmet", "glove", "bucket", "knot", "padlock", "ladder"}},
        {"desk", {"rubberstamp", "books", "tapedispenser", "eraser", "pinnednote", "ballpen", "notebook", "ledger", "folder", "document", "memo", "newspaper", "envelope", "clipboard",
                  "calendar", "pen", "pencil", "ruler", "scissors", "paperclip", "floppy", "disc", "bookmark", "openbook"}},
        {"clothes", {"hikingboot", "coat", "partyhat", "shirt", "jeans", "sock", "scarf", "cap", "glove", "shoe", "boot", "heel", "tie",
                     "handbag", "pouch", "tophat", "womanshat", "umbrella", "sunglasses", "glasses"}},
        {"bath", {"pillbottle", "soap", "sponge", "toothbrush", "lotion", "razor", "tissue", "bubbles", "plunger", "bandage",
                  "thermometer", "mirror", "basket"}},
        {"toys", {"partyhat", "teddy", "dolls", "kite", "yoyo", "puzzle", "balloon", "ball", "gamepad", "drum", "gift", "dice",
                  "pawn", "rollerskate", "skateboard", "bowling"}},
        {"garden", {"daffodil", "potplant", "acorn", "wickerbasket", "seedling", "herb", "tulip", "rose", "sunflower", "cactus", "hibiscus", "mushroom",
                    "bucket", "basket", "log", "rock", "chestnut"}},
        {"antique", {"oldcamera", "hourglass", "hurricanelamp", "clock", "candle", "oillamp", "lantern", "frame", "scroll", "map", "compass",
                     "telescope", "bell", "amphora", "urn", "crown", "medal", "shell", "feather"}},
        {"music", {"guitar", "violin", "trumpet", "saxophone", "banjo", "accordion", "drum", "radio", "headphones",
                   "microphone", "cassette"}},
        {"lab", {"flask", "testtube", "pillbottle", "scalpel", "petri", "microscope", "alembic", "magnifier", "goggles", "syringe", "thermometer",
                 "abacus", "battery", "dna"}},
        {"store", {"carton", "package", "paperbag", "wickerbasket", "cardbox", "basket", "broom", "bucket", "wastebasket", "chair", "cart", "label",
                   "receipt", "tickets", "shoppingbags", "bricks", "oildrum", "cone", "extinguisher"}},
        {"trinkets", {"bolt", "gear", "paperclip", "battery", "candy", "chestnut", "shell", "clover", "dice", "pawn",
                      "puzzle", "yoyo", "ticket", "label", "cassette", "floppy", "medal", "bandage", "lipstick",
                      "cigarette", "stopwatch", "cherries", "coin", "pill", "safetypin", "thread", "egg", "garlic",
                      "icecube", "magnet", "plug", "compass", "watch", "key", "ring"}},
        {"home", {"iron", "books", "vacuum", "paperbag", "carton", "clock", "alarm", "frame", "candle", "potplant", "lantern", "telephone", "radio", "mug",
                  "umbrella", "suitcase", "backpack", "bell", "newspaper", "tissue", "basket", "chair"}},
    };
    // Stands in for an unknown name, and is static so that the returned reference outlives the
    // call. Furnish then finds a size of 0 and skips the pool without a message, so a pool name in
    // PoolsOf has to match its key here exactly.
    static const std::vector<std::string> none;
    const auto it = pools.find(name);
    return it == pools.end() ? none : it->second;
}

// The pools each kind of room draws its clutter from, after its own words.
std::vector<std::string> PoolsOf(SceneTheme::Recipe r) {
    using R = SceneTheme::Recipe;
    // The order in a list is the order of turns within a round. It decides which pool still gets a
    // word in when the limit is reached mid-round, and which one supplies a word that several
    // share. Furnish offers two trinkets after these in a round, for as long as they last.
    switch (r) {
        // Eleven of the 28 food words are hidden objects in the Kitchen theme and six are already
        // its own clutter, so food adds at most eleven and the other pools have to help.
        case R::Kitchen: return {"food", "table", "home", "garden"};
        // Ten of the nineteen antique words are hidden in the Library theme and two are already
        // its clutter, so at most seven come from that pool.
        case R::Library: return {"desk", "antique", "home"};
        // Nineteen of the 25 tools are hidden objects in the Garage theme and the ladder is its
        // own clutter, which leaves paintroller, strongbox, horseshoemagnet, leafrake and
        // hurricanelamp. Store and clothes have to carry the rest.
        case R::Garage: return {"tools", "store", "clothes"};
        case R::HotelRoom: return {"clothes", "home", "table", "bath"};
        case R::Office: return {"desk", "home", "table"};
        case R::Alley: return {"store", "clothes", "table", "tools"};
        // Toys comes before clothes, so partyhat is taken from toys in round 0. When clothes
        // reaches it in round 2 it is already seen, and that turn adds nothing.
        case R::Attic: return {"antique", "toys", "home", "clothes"};
        case R::Train: return {"clothes", "desk", "food", "table"};
        // Of the garden words, daffodil, acorn and wickerbasket are left once the Greenhouse
        // theme's hidden objects and own clutter are taken out. They stand in the first four
        // places, so garden has nothing new after round 3.
        case R::Greenhouse: return {"garden", "tools", "food", "table"};
        case R::Museum: return {"antique", "desk", "music"};
        // The bath pool gives one new word here, pillbottle: eleven of the others are hidden in
        // the MotelBathroom theme and basket is already its clutter. Clothes, home and the
        // trinkets do the filling.
        case R::Bathroom: return {"bath", "clothes", "home"};
        case R::Warehouse: return {"store", "tools", "clothes"};
        case R::Diner: return {"food", "table", "home"};
        // Drum and cassette are the new words music can give; the other nine are hidden objects in
        // the PawnShop theme.
        case R::PawnShop: return {"music", "antique", "clothes", "home"};
        // Eleven of the fourteen lab words are hidden in the Laboratory theme, so flask,
        // pillbottle and scalpel are what the pool can add. Desk and table matter more than their
        // later place suggests.
        case R::Laboratory: return {"lab", "desk", "table"};
        case R::DressingRoom: return {"clothes", "bath", "home", "table"};
        case R::WineCellar: return {"table", "food", "store", "antique"};
        case R::Barbershop: return {"bath", "clothes", "home", "desk"};
        // Partyhat is all that is left of toys, since the other fifteen words are hidden objects
        // in the ToyShop theme. Store, food, home and the trinkets therefore supply the rest of
        // the added clutter.
        case R::ToyShop: return {"toys", "store", "food", "home"};
        // Five pools, more than any other room has, offer up to seven words a round with the
        // trinkets, so the pools tend to be read less deeply before the limit is reached.
        case R::HuntingCabin: return {"tools", "clothes", "food", "home", "garden"};
    }
    // A recipe with no case of its own still gets household clutter and the trinkets. A new recipe
    // needs a case above if its rooms are to draw on anything else.
    return {"home"};
}

// Clutter of many kinds: the scene's own words, then its rooms' pools, never one of its hidden objects (a tap on the
// copy would count as a miss), until the scene has kClutterKinds of them.
void Furnish(SceneTheme& t) {
    // Starting the set with the hidden words lets one check refuse both hidden objects and
    // repeats. The match is on the exact word, so a hidden ticket does not keep tickets out of the
    // clutter.
    std::set<std::string> seen(t.hidden.begin(), t.hidden.end());
    std::vector<std::string> words;
    auto add = [&](const std::string& w) {
        // The size is tested before the insert, so once the list is full nothing more is marked as
        // seen and the remaining calls do nothing. That is why the loops below need no early exit.
        // The insert reports false for a word already in the set, which is what skips it.
        if (static_cast<int>(words.size()) < SceneTheme::kClutterKinds && seen.insert(w).second) words.push_back(w);
    };
    // The scene's own words pass through the same filter and come first, so they keep their places
    // whatever the pools hold. If a theme listed more than kClutterKinds usable words, the extra
    // ones at its end would be dropped.
    for (const auto& w : t.clutter) add(w);
    // Pools follow the recipe, not the theme's name, so two themes with one recipe would be
    // offered the same words in the same order and differ only through their own and hidden words.
    const auto pools = PoolsOf(t.recipe);
    // one word from each pool in turn, so every pool is represented before one runs dry
    for (size_t i = 0; i < 40; ++i) {
        // Kitchen, while there is room: round 0 adds strawberry, birthdaycake, iron and daffodil,
        // then the trinkets bolt and gear. In round 1 apple, plate and potplant are already its
        // clutter, so books is the one pool word added; of the trinkets, paperclip is hidden and
        // battery goes in. A pool that has run out is passed over. The longest room pool has 28
        // words and the trinkets end in round 17, so 40 rounds reach the end of every pool.
        for (const auto& p : pools)
            if (i < Pool(p).size()) add(Pool(p)[i]);
        // small things in every room, to sit among the small hidden objects
        for (size_t k = 2 * i; k < 2 * i + 2 && k < Pool("trinkets").size(); ++k) add(Pool("trinkets")[k]);
    }
    // Replaces the theme's own list, whose words now form the opening part. The result can have
    // fewer than kClutterKinds words when the pools run out first, because nothing is repeated to
    // fill the gap.
    t.clutter = words;
}

}  // namespace

// Returns one shared list by reference, so callers may keep pointers to its themes for the whole
// run but cannot change them.
const std::vector<SceneTheme>& SceneTheme::All() {
    // The lambda runs once, on the first call, and C++ guards that against several threads calling
    // at the same time. Inside it the list can still be changed; outside it is const. In each row
    // the hidden words are read in tens by difficulty: Kitchen's egg has index 10, which makes it
    // difficulty 2, member 0, found in layouts 0 and 2. Inserting a word early in a row would
    // shift every later one.
    static const std::vector<SceneTheme> themes = [] {
    std::vector<SceneTheme> list = {
        {"Kitchen", R::Kitchen,
         {"knife", "teapot", "mug", "cheese", "bread", "lemon", "spoon", "champagne", "honey", "pineapple",
          "egg", "carrot", "pepper", "garlic", "onion", "tomato", "avocado", "croissant", "pretzel", "saltshaker",
          "key", "ring", "pill", "cookie", "candy", "chopsticks", "icecube", "cherries", "coin", "paperclip"},
         {"jar", "milk", "potplant", "basket", "banana", "apple", "grapes", "watermelon", "tumbler", "soda", "cake",
          "pear", "broom", "document", "plate", "cutlery", "bagel", "teacup", "wastebasket", "chair"},
         WS::Tiles, FS::Checker, H(0xC9B79A), H(0xE8DCC2), H(0x7A6A58), H(0xD8CDB8), H(0x8E8170), H(0xF2EBDD),
         H(0x8A5A3A), H(0xA33B33), H(0xFFC978), H(0x8FB8FF), H(0x6C6778),
         "The cook was found at dawn beside a cold stove; the back door was bolted from inside."},
        {"Library", R::Library,
         {"hourglass", "telescope", "crystalball", "violin", "candle", "scroll", "glasses", "feather", "compass",
          "book",
          "pen", "magnifier", "envelope", "bookmark", "map", "ribbon", "pawn", "bell", "frame", "amphora",
          "key", "ring", "coin", "gem", "dice", "amulet", "ticket", "needle", "beads", "paperclip"},
         {"books", "notebook", "ledger", "openbook", "document", "potplant", "memo", "clock", "mug", "newspaper",
          "folder", "lantern", "chair", "tumbler", "bulb", "basket", "cardbox"},
         WS::Planks, FS::Boards, H(0x3F5A45), H(0x5E7A5E), H(0x5A3A24), H(0x7A5232), H(0x2E2620), H(0xC7A55A),
         H(0x5B3520), H(0x7E2A2A), H(0xFFB45E), H(0x7FA6E6), H(0x4A4658),
         "A rare atlas vanished during a blackout in the reading room; the night reader never left."},
        {"Garage", R::Garage,
         {"hammer", "wrench", "toolbox", "axe", "saw", "bucket", "helmet", "wheel", "fuelpump", "flashlight",
          "screwdriver", "bolt", "gear", "magnet", "battery", "chain", "plug", "hook", "knot", "skateboard",
          "key", "glove", "padlock", "coin", "dice", "paperclip", "bulb", "cassette", "sock", "ticket"},
         {"bricks", "oildrum", "extinguisher", "package", "rock", "log", "broom", "bicycle", "cone", "ladder",
          "wastebasket", "tumbler", "cardbox", "jar", "soda", "newspaper", "teacup"},
         WS::Concrete, FS::Concrete, H(0x7D8288), H(0x9CA3AA), H(0x5E6166), H(0x83878C), H(0x3C4046), H(0xD9B43A),
         H(0x5A6B7A), H(0x3A5F8A), H(0xFFD27A), H(0xA8D8FF), H(0x5E6470),
         "A car went missing overnight and the mechanic with it; the workbench tells the rest."},
        {"HotelRoom", R::HotelRoom,
         {"suitcase", "umbrella", "handbag", "tophat", "heel", "telephone", "alarm", "bouquet", "guitar",
          "headphones",
          "tie", "sunglasses", "lipstick", "wallet", "soap", "watch", "camera", "champagne", "wineglass", "pouch",
          "ring", "key", "pill", "card", "gem", "coin", "ticket", "lollipop", "safetypin", "needle"},
         {"potplant", "books", "tumbler", "newspaper", "apple", "document", "mug", "lantern", "shoe", "cocktail",
          "tissue", "frame", "chair", "plate", "bellhop", "soda", "teacup"},
         WS::Stripes, FS::Carpet, H(0x6E2E3A), H(0x8C4450), H(0x3C2A40), H(0x54405A), H(0x2A1E24), H(0xD8B76A),
         H(0x4A2C22), H(0xC9B48A), H(0xFFB86B), H(0x6E8FE0), H(0x4E4060),
         "A guest checked out of room 212 without luggage, leaving the safe open."},
        {"Office", R::Office,
         {"laptop", "telephone", "briefcase", "clipboard", "calendar", "printer", "desktop", "trophy", "mug",
          "folder",
          "pen", "pencil", "ruler", "scissors", "keyboard", "mouse", "floppy", "disc", "pager", "abacus",
          "paperclip", "key", "coin", "card", "label", "bookmark", "pill", "ring", "battery", "ticket"},
         {"document", "wastebasket", "cardbox", "filecabinet", "potplant", "books", "newspaper", "chart", "memo",
          "notebook", "ledger", "clock", "chair", "tumbler", "plug", "receipt", "fax"},
         WS::Paint, FS::Tiles, H(0x5C6B73), H(0x7D8C94), H(0x4A4F55), H(0x666C73), H(0x353A40), H(0xB8BEC4),
         H(0x6B4E36), H(0x2F4A5E), H(0xFFD090), H(0x9CC8FF), H(0x565E6E),
         "The accountant's ledgers were shredded the night before the audit."},
        {"Alley", R::Alley,
         {"umbrella", "skateboard", "boot", "champagne", "trumpet", "guitar", "wheel", "backpack", "lantern",
          "radio",
          "knife", "pistol", "newspaper", "cap", "scarf", "dart", "camera", "sunglasses", "wallet", "microphone",
          "key", "coin", "ring", "dice", "pill", "syringe", "cigarette", "card", "bolt", "bandage"},
         {"wastebasket", "package", "bricks", "rock", "log", "cone", "oildrum", "cart", "broom", "bucket", "tumbler",
          "document", "chair", "bicycle", "soda", "shoe"},
         WS::Bricks, FS::Cobbles, H(0x5A3A34), H(0x74483E), H(0x3A3A40), H(0x54545C), H(0x101522), H(0x8A8A8A),
         H(0x3E4A3E), H(0x2E3A4E), H(0xFFB050), H(0x58E0FF), H(0x3A3C58),
         "A brawl behind the bar ended with one man down and a wallet gone."},
        {"Attic", R::Attic,
         {"teddy", "dolls", "clock", "frame", "oillamp", "violin", "drum", "kite", "mirror", "crown",
          "yoyo", "puzzle", "balloon", "ribbon", "candle", "hourglass", "bell", "scroll", "feather", "shell",
          "key", "ring", "coin", "dice", "gem", "needle", "yarn", "thread", "safetypin", "amulet"},
         {"package", "log", "chair", "basket", "books", "umbrella", "broom", "bucket", "mousetrap",
          "suitcase", "lantern", "jar", "cardbox", "coat", "shoe", "radio"},
         WS::Planks, FS::Boards, H(0x6B5038), H(0x846444), H(0x5C4330), H(0x77583E), H(0x3A2A1C), H(0x9C7A50),
         H(0x6A4A2E), H(0x6E5A7A), H(0xFFC070), H(0x9DB6FF), H(0x4C4450),
         "Grandmother's will was hidden up here; someone found it first."},
        {"TrainCompartment", R::Train,
         {"briefcase", "newspaper", "mug", "tophat", "umbrella", "camera", "map", "suitcase", "teapot", "violin",
          "ticket", "glasses", "wallet", "watch", "pen", "envelope", "compass", "telescope", "bell", "stopwatch",
          "key", "coin", "ring", "pill", "card", "gem", "dice", "lipstick", "paperclip", "candy"},
         {"backpack", "pouch", "books", "document", "soda", "pretzel", "apple", "croissant", "tickets", "notebook",
          "tumbler", "potplant", "teacup", "plate", "shoe", "coat"},
         WS::Planks, FS::Carpet, H(0x6A3C2A), H(0x8A5238), H(0x3A2C30), H(0x5A3C44), H(0x2A1C16), H(0xCFA860),
         H(0x5C3422), H(0x8A2232), H(0xFFBE6E), H(0x7FA0E8), H(0x4E4258),
         "The night express lost a passenger between two stations."},
        {"Greenhouse", R::Greenhouse,
         {"cactus", "sunflower", "tulip", "rose", "mushroom", "bucket", "basket", "glove", "scissors", "potplant",
          "seedling", "leaf", "herb", "clover", "maple", "chestnut", "lemon", "pepper", "carrot", "tomato",
          "key", "ring", "coin", "pill", "syringe", "testtube", "dice", "thread", "magnifier", "safetypin"},
         {"hibiscus", "fallenleaf", "log", "rock", "bricks", "package", "broom", "jar", "apple", "bouquet", "pear",
          "watermelon", "cardbox", "wastebasket", "chair", "tumbler"},
         WS::Panes, FS::Tiles, H(0x4F6E5A), H(0x8CB39A), H(0x6E5E4A), H(0x8A7A62), H(0x6F8F86), H(0xE8F0E8),
         H(0x6A4C32), H(0x3E6A3E), H(0xFFD68A), H(0xBFE6FF), H(0x707C7A),
         "The prize orchid was poisoned, and so was the gardener's tea."},
        {"MuseumHall", R::Museum,
         {"amphora", "crown", "shield", "urn", "frame", "trophy", "moai", "bell", "telescope", "lantern",
          "dagger", "swords", "bow", "scroll", "gem", "medal", "amulet", "compass", "hourglass", "mask",
          "key", "ring", "coin", "pawn", "dice", "ticket", "label", "beads", "bone", "paperclip"},
         {"placard", "potplant", "knot", "books", "document", "clock", "jar", "candle", "notebook", "memo",
          "folder", "openbook", "chair", "wastebasket", "cone", "tumbler"},
         WS::Marble, FS::Marble, H(0x8A7E74), H(0xB3A89C), H(0x8C8478), H(0xC8BFB2), H(0x3E3630), H(0xD8B46A),
         H(0x3A2A22), H(0x6A1E26), H(0xFFD29A), H(0xBCD2FF), H(0x5E5864),
         "The golden mask was swapped for a fake during the gala."},
        {"MotelBathroom", R::Bathroom,
         {"plunger", "toothbrush", "sponge", "soap", "lotion", "tissue", "razor", "mirror", "umbrella", "bucket",
          "bubbles", "scissors", "syringe", "pill", "thermometer", "bandage", "lipstick", "glasses", "sock", "shirt",
          "ring", "key", "coin", "needle", "safetypin", "blooddrop", "padlock", "card", "bolt", "paperclip"},
         {"toilet", "shower", "wastebasket", "potplant", "basket", "broom", "tumbler", "document", "jar", "heel",
          "shoe", "newspaper", "cardbox", "mug", "soda", "teacup", "plate"},
         WS::Tiles, FS::Tiles, H(0x6FA6A0), H(0x9CCBC4), H(0x8A8E8C), H(0xB8BCBA), H(0x4C5654), H(0xE6EEEC),
         H(0xD8DCDA), H(0xC75A7A), H(0xFFE0A0), H(0x8CF0E0), H(0x607272),
         "Blood on the tiles, but nobody checked in under that name."},
        {"HarbourWarehouse", R::Warehouse,
         {"anchor", "ringbuoy", "fishingpole", "chain", "hook", "bucket", "ladder", "toolbox", "lantern", "wheel",
          "knot", "compass", "telescope", "axe", "wrench", "hammer", "flashlight", "map", "champagne", "boot",
          "key", "coin", "padlock", "bolt", "magnet", "dice", "ring", "shell", "pill", "battery"},
         {"package", "oildrum", "log", "rock", "bricks", "cart", "extinguisher", "broom", "basket", "cone",
          "tumbler", "document", "jar", "cardbox", "newspaper", "soda", "teacup"},
         WS::Planks, FS::Boards, H(0x4A4A44), H(0x62625A), H(0x4E3C2C), H(0x6A523C), H(0x26221E), H(0x8A7C5A),
         H(0x7A5A36), H(0x2E4A5E), H(0xFFB860), H(0x7EB0E0), H(0x40485A),
         "Smugglers left Pier 9 in a hurry; the crates are half empty."},
        {"Diner", R::Diner,
         {"burger", "fries", "hotdog", "pizza", "pancakes", "sandwich", "pie", "radio", "telephone", "cake",
          "donut", "cupcake", "cookie", "egg", "lemon", "cherries", "saltshaker", "spoon", "mug", "newspaper",
          "coin", "key", "ring", "receipt", "pill", "candy", "lollipop", "icecube", "cigarette", "banknote"},
         {"plate", "cutlery", "tumbler", "soda", "cocktail", "bagel", "croissant", "pretzel", "apple", "banana", "jar",
          "wastebasket", "chair", "broom", "potplant", "document", "tissue", "bucket"},
         WS::Tiles, FS::Checker, H(0x3E8A86), H(0xE6E0D0), H(0x2A2A30), H(0xE8E4DA), H(0x283034), H(0xC8383A),
         H(0xB8B0A4), H(0xB8302E), H(0xFFC47A), H(0x7CE8FF), H(0x4C5660),
         "The last customer left the diner without paying, and without his coat."},
        {"PawnShop", R::PawnShop,
         {"guitar", "trumpet", "saxophone", "camera", "tv", "radio", "violin", "banjo", "accordion", "videocamera",
          "crown", "trophy", "medal", "hourglass", "telescope", "headphones", "sunglasses", "handbag", "wallet",
          "microphone",
          "ring", "gem", "coin", "oldkey", "watch", "pawn", "dice", "card", "ticket", "beads"},
         {"package", "cardbox", "books", "frame", "lantern", "umbrella", "suitcase", "chair", "scales", "label",
          "receipt", "potplant", "mug", "newspaper", "document", "moneybag", "clipboard", "bicycle"},
         WS::Paint, FS::Boards, H(0x5A5238), H(0x7A704E), H(0x4A3626), H(0x684C34), H(0x2A241C), H(0xB89A4A),
         H(0x4E3A28), H(0x5A2E48), H(0xFFC060), H(0x60D8B0), H(0x4A4640),
         "The owner was knocked out behind his counter; one line of his ledger is missing."},
        {"Laboratory", R::Laboratory,
         {"microscope", "alembic", "labcoat", "laptop", "desktop", "satellite", "stethoscope", "goggles", "fax",
          "calendar",
          "testtube", "petri", "dna", "thermometer", "magnet", "battery", "bulb", "syringe", "magnifier", "abacus",
          "pill", "key", "paperclip", "bolt", "coin", "needle", "tooth", "card", "bandage", "blooddrop"},
         {"jar", "clipboard", "document", "notebook", "folder", "extinguisher", "wastebasket", "chair", "potplant", "mug",
          "books", "chart", "memo", "cardbox", "plug", "filecabinet", "floppy", "ledger"},
         WS::Tiles, FS::Tiles, H(0xB4C4C8), H(0xDCE6E8), H(0x7E8A8E), H(0xA8B4B6), H(0x5A666A), H(0x3A8AB0),
         H(0xC8CED2), H(0x3A6A8A), H(0xFFD8A0), H(0x8CD8FF), H(0x5A6874),
         "A sample vanished from the cold room an hour before the press call."},
        {"DressingRoom", R::DressingRoom,
         {"dress", "coat", "kimono", "tophat", "womanshat", "mask", "heel", "handbag", "mirror", "bouquet",
          "lipstick", "ribbon", "scarf", "sunglasses", "glove", "crown", "clapper", "film", "tie", "lotion",
          "ring", "gem", "key", "safetypin", "needle", "thread", "ticket", "beads", "pill", "coin"},
         {"shoe", "jeans", "shirt", "sock", "tissue", "potplant", "books", "mug", "tumbler", "wineglass", "champagne",
          "cocktail", "newspaper", "document", "chair", "suitcase", "umbrella", "frame", "tickets"},
         WS::Stripes, FS::Carpet, H(0x5E2A4A), H(0x7A3A60), H(0x3A2434), H(0x54344A), H(0x22161E), H(0xE0C070),
         H(0x5A3420), H(0xA82A4A), H(0xFFC890), H(0xA890FF), H(0x4E3E58),
         "The leading lady missed her cue; her dressing room was locked from outside."},
        {"WineCellar", R::WineCellar,
         {"champagne", "cheese", "grapes", "baguette", "lantern", "oillamp", "sake", "beer", "basket", "umbrella",
          "wineglass", "candle", "mousetrap", "tumbler", "pear", "apple", "cocktail", "hourglass", "map", "glasses",
          "oldkey", "coin", "ring", "pill", "cigarette", "card", "dice", "ticket", "bolt", "safetypin"},
         {"oildrum", "log", "rock", "bricks", "package", "jar", "broom", "cardbox", "wastebasket", "chair",
          "books", "document", "newspaper", "bucket", "cart", "pretzel", "label"},
         WS::Bricks, FS::Cobbles, H(0x6A4636), H(0x84584A), H(0x4A3E36), H(0x62544A), H(0x1E1814), H(0x9A8466),
         H(0x5E3E26), H(0x6A2030), H(0xFFA848), H(0x8098D0), H(0x3A3034),
         "The vintage collection was drained and filled again with vinegar."},
        {"Barbershop", R::Barbershop,
         {"barberpole", "radio", "telephone", "mirror", "umbrella", "coat", "tophat", "alarm", "tv", "guitar",
          "razor", "scissors", "soap", "lotion", "toothbrush", "sponge", "tie", "glasses", "wallet", "watch",
          "coin", "key", "ring", "pill", "banknote", "card", "ticket", "safetypin", "needle", "paperclip"},
         {"tissue", "bubbles", "potplant", "mug", "tumbler", "books", "document", "memo", "wastebasket", "broom",
          "bucket", "shirt", "sock", "cap", "scarf", "frame", "clock", "shoe"},
         WS::Tiles, FS::Checker, H(0xD8D0C0), H(0xF0ECE2), H(0x2E2E34), H(0xECE8E0), H(0x3A3A40), H(0x2A5A8A),
         H(0x8A2A2A), H(0x2A2A3A), H(0xFFD490), H(0x9ACCFF), H(0x5E6066),
         "A regular never got up from the chair after closing time."},
        {"ToyShop", R::ToyShop,
         {"teddy", "kite", "drum", "rollerskate", "skateboard", "basketball", "gamepad", "pinata", "dolls", "balloon",
          "yoyo", "puzzle", "joystick", "ball", "bowling", "billiard", "boomerang", "trumpet", "crown", "gift",
          "dice", "coin", "key", "candy", "lollipop", "pawn", "card", "beads", "ticket", "ring"},
         {"package", "cardbox", "books", "potplant", "cake", "cookie", "donut", "apple", "chair", "bicycle", "cart",
          "broom", "wastebasket", "label", "receipt", "shoppingbags", "clock", "frame", "tickets"},
         WS::Paint, FS::Boards, H(0x4A6A8A), H(0xE2C46A), H(0x6A4A30), H(0x8A6440), H(0x2A3446), H(0xE8D8B0),
         H(0x8A5A34), H(0x3A7A4A), H(0xFFC878), H(0x8AB0FF), H(0x505A6A),
         "The toymaker's safe stood open on Christmas Eve; only the ledger was taken."},
        {"HuntingCabin", R::HuntingCabin,
         {"axe", "fishingpole", "lantern", "boot", "sled", "skis", "backpack", "bow", "teapot", "radio",
          "compass", "map", "knife", "mushroom", "feather", "boomerang", "flashlight", "glove", "scarf", "cap",
          "key", "coin", "bone", "shell", "chestnut", "bolt", "ring", "dice", "needle", "thread"},
         {"log", "rock", "bucket", "basket", "mug", "books", "potplant", "chair", "broom", "ladder", "jar", "apple",
          "pear", "bread", "mousetrap", "cardbox", "newspaper", "coat", "package"},
         WS::Planks, FS::Boards, H(0x6A4A30), H(0x86603E), H(0x4E3824), H(0x6A4C30), H(0x2A1E14), H(0x8A6A44),
         H(0x5A3A22), H(0x7A3A2A), H(0xFF9E48), H(0x7090D0), H(0x3E3A40),
         "A hunter came back alone from the lake; his partner's rifle still hangs on the wall."},
    };
    // Runs after the whole table is built, so a new row is furnished without further work. The
    // rows above hold just each scene's own clutter, while callers get the longer list, and a
    // change to a pool can alter every scene whose recipe uses it.
    for (auto& t : list) Furnish(t);
    return list;
    }();
    return themes;
}

}  // namespace baker
