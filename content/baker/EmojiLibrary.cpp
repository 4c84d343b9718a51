/*
 * Turns object words into cropped, premultiplied cairo pictures by rendering one Unicode code
 * point per word through SDL_ttf. Open has to succeed before Preload can render, because Preload
 * uses the font that Open stored. For a word it does not hold yet, Preload takes the code point
 * from the static table, renders it, converts and trims the surface, and stores the picture in
 * mGlyphs. Knows and Glyph then answer from that map without rendering. Open and Preload return
 * false and leave the reason in mError, while Glyph throws when the word has no picture.
 */
#include "EmojiLibrary.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

namespace baker {

// The table is built on the first call and shared by reference afterwards. It holds a single code
// point per word, so an emoji that needs a sequence of code points cannot be listed here.
const std::map<std::string, char32_t>& EmojiLibrary::Codepoints()
{
    // Each word must appear once: std::map does not keep two entries with equal keys, so one code
    // point of a repeated word would silently be lost. Two words may share a code point, as gift
    // and ui_gift do with 0x1F381, and each then gets its own picture.
    static const std::map<std::string, char32_t> table = {
        {"abacus", 0x1F9EE},
        {"alarm", 0x23F0},
        {"amphora", 0x1F3FA},
        {"amulet", 0x1F9FF},
        {"anchor", 0x2693},
        {"apple", 0x1F34E},
        {"avocado", 0x1F951},
        {"axe", 0x1FA93},
        {"backpack", 0x1F392},
        {"balloon", 0x1F388},
        {"banana", 0x1F34C},
        {"bandage", 0x1FA79},
        {"banknote", 0x1F4B5},
        {"basket", 0x1F9FA},
        {"battery", 0x1F50B},
        {"beads", 0x1F4FF},
        {"beer", 0x1F37A},
        {"bell", 0x1F514},
        {"bicycle", 0x1F6B2},
        {"blooddrop", 0x1FA78},
        {"bolt", 0x1F529},
        {"bone", 0x1F9B4},
        {"book", 0x1F4D5},
        {"bookmark", 0x1F516},
        {"books", 0x1F4DA},
        {"boot", 0x1F97E},
        {"bouquet", 0x1F490},
        {"bow", 0x1F3F9},
        {"bread", 0x1F35E},
        {"bricks", 0x1F9F1},
        {"briefcase", 0x1F4BC},
        {"broom", 0x1F9F9},
        {"bubbles", 0x1FAE7},
        {"bucket", 0x1FAA3},
        {"bulb", 0x1F4A1},
        {"cactus", 0x1F335},
        {"cake", 0x1F370},
        {"calendar", 0x1F4C5},
        {"camera", 0x1F4F7},
        {"candle", 0x1F56F},
        {"candy", 0x1F36C},
        {"cap", 0x1F9E2},
        {"card", 0x1F4B3},
        {"cardbox", 0x1F5C3},
        {"carrot", 0x1F955},
        {"cart", 0x1F6D2},
        {"cassette", 0x1F4FC},
        {"chain", 0x26D3},
        {"chair", 0x1FA91},
        {"champagne", 0x1F37E},
        {"chart", 0x1F4C8},
        {"cheese", 0x1F9C0},
        {"cherries", 0x1F352},
        {"chestnut", 0x1F330},
        {"chopsticks", 0x1F962},
        {"cigarette", 0x1F6AC},
        {"clapper", 0x1F3AC},
        {"clipboard", 0x1F4CB},
        {"clock", 0x1F570},
        {"clover", 0x2618},
        {"cocktail", 0x1F378},
        {"coin", 0x1FA99},
        {"compass", 0x1F9ED},
        {"cone", 0x1F6A7},
        {"cookie", 0x1F36A},
        {"croissant", 0x1F950},
        {"crown", 0x1F451},
        {"crystalball", 0x1F52E},
        {"dagger", 0x1F5E1},
        {"dart", 0x1F3AF},
        {"desktop", 0x1F5A5},
        {"dice", 0x1F3B2},
        {"disc", 0x1F4BF},
        {"document", 0x1F4C4},
        {"dolls", 0x1FA86},
        {"donut", 0x1F369},
        {"drum", 0x1F941},
        {"egg", 0x1F95A},
        {"envelope", 0x2709},
        {"extinguisher", 0x1F9EF},
        {"fallenleaf", 0x1F342},
        {"feather", 0x1FAB6},
        {"filecabinet", 0x1F5C4},
        {"film", 0x1F39E},
        {"fishingpole", 0x1F3A3},
        {"flashlight", 0x1F526},
        {"floppy", 0x1F4BE},
        {"folder", 0x1F4C2},
        {"frame", 0x1F5BC},
        {"fuelpump", 0x26FD},
        {"garlic", 0x1F9C4},
        {"gear", 0x2699},
        {"gem", 0x1F48E},
        {"gift", 0x1F381},
        {"glasses", 0x1F453},
        {"glove", 0x1F9E4},
        {"grapes", 0x1F347},
        {"guitar", 0x1F3B8},
        {"hammer", 0x1F528},
        {"handbag", 0x1F45C},
        {"headphones", 0x1F3A7},
        {"heel", 0x1F460},
        {"helmet", 0x26D1},
        {"herb", 0x1F33F},
        {"hibiscus", 0x1F33A},
        {"honey", 0x1F36F},
        {"hook", 0x1FA9D},
        {"hourglass", 0x231B},
        {"icecube", 0x1F9CA},
        {"jar", 0x1FAD9},
        {"key", 0x1F511},
        {"keyboard", 0x2328},
        {"kite", 0x1FA81},
        {"knife", 0x1F52A},
        {"knot", 0x1FAA2},
        {"label", 0x1F3F7},
        {"ladder", 0x1FA9C},
        {"lantern", 0x1F3EE},
        {"laptop", 0x1F4BB},
        {"leaf", 0x1F343},
        {"ledger", 0x1F4D2},
        {"lemon", 0x1F34B},
        {"lipstick", 0x1F484},
        {"log", 0x1FAB5},
        {"lollipop", 0x1F36D},
        {"lotion", 0x1F9F4},
        {"magnet", 0x1F9F2},
        {"magnifier", 0x1F50D},
        {"map", 0x1F5FA},
        {"maple", 0x1F341},
        {"mask", 0x1F3AD},
        {"medal", 0x1F3C5},
        {"memo", 0x1F4DD},
        {"microphone", 0x1F3A4},
        {"microscope", 0x1F52C},
        {"milk", 0x1F95B},
        {"mirror", 0x1FA9E},
        {"moai", 0x1F5FF},
        {"moneybag", 0x1F4B0},
        {"mouse", 0x1F5B1},
        {"mousetrap", 0x1FAA4},
        {"mug", 0x2615},
        {"mushroom", 0x1F344},
        {"needle", 0x1FAA1},
        {"newspaper", 0x1F4F0},
        {"notebook", 0x1F4D3},
        {"oildrum", 0x1F6E2},
        {"oillamp", 0x1FA94},
        {"onion", 0x1F9C5},
        {"openbook", 0x1F4D6},
        {"package", 0x1F4E6},
        {"padlock", 0x1F512},
        {"pager", 0x1F4DF},
        {"palette", 0x1F3A8},
        {"paperclip", 0x1F4CE},
        {"pawn", 0x265F},
        {"pear", 0x1F350},
        {"pen", 0x1F58A},
        {"pencil", 0x270F},
        {"pepper", 0x1F336},
        {"phone", 0x1F4F1},
        {"pill", 0x1F48A},
        {"pineapple", 0x1F34D},
        {"pistol", 0x1F52B},
        {"pizza", 0x1F355},
        {"placard", 0x1FAA7},
        {"plug", 0x1F50C},
        {"plunger", 0x1FAA0},
        {"potplant", 0x1FAB4},
        {"pouch", 0x1F45D},
        {"pretzel", 0x1F968},
        {"printer", 0x1F5A8},
        {"puzzle", 0x1F9E9},
        {"radio", 0x1F4FB},
        {"razor", 0x1FA92},
        {"ribbon", 0x1F380},
        {"ring", 0x1F48D},
        {"ringbuoy", 0x1F6DF},
        {"rock", 0x1FAA8},
        {"rose", 0x1F339},
        {"ruler", 0x1F4CF},
        {"safetypin", 0x1F9F7},
        {"saltshaker", 0x1F9C2},
        {"saw", 0x1FA9A},
        {"scarf", 0x1F9E3},
        {"scissors", 0x2702},
        {"screwdriver", 0x1FA9B},
        {"scroll", 0x1F4DC},
        {"seedling", 0x1F331},
        {"shell", 0x1F41A},
        {"shield", 0x1F6E1},
        {"shirt", 0x1F455},
        {"shoe", 0x1F45E},
        {"shower", 0x1F6BF},
        {"skateboard", 0x1F6F9},
        {"skull", 0x1F480},
        {"soap", 0x1F9FC},
        {"sock", 0x1F9E6},
        {"soda", 0x1F964},
        {"spiderweb", 0x1F578},
        {"sponge", 0x1F9FD},
        {"spoon", 0x1F944},
        {"stopwatch", 0x23F1},
        {"suitcase", 0x1F9F3},
        {"sunflower", 0x1F33B},
        {"sunglasses", 0x1F576},
        {"swords", 0x2694},
        {"syringe", 0x1F489},
        {"teapot", 0x1FAD6},
        {"teddy", 0x1F9F8},
        {"telephone", 0x260E},
        {"telescope", 0x1F52D},
        {"testtube", 0x1F9EA},
        {"thermometer", 0x1F321},
        {"thread", 0x1F9F5},
        {"ticket", 0x1F3AB},
        {"tickets", 0x1F39F},
        {"tie", 0x1F454},
        {"tissue", 0x1F9FB},
        {"toilet", 0x1F6BD},
        {"tomato", 0x1F345},
        {"toolbox", 0x1F9F0},
        {"toothbrush", 0x1FAA5},
        {"tophat", 0x1F3A9},
        {"trophy", 0x1F3C6},
        {"trumpet", 0x1F3BA},
        {"tulip", 0x1F337},
        {"tumbler", 0x1F943},
        {"umbrella", 0x2602},
        {"urn", 0x26B1},
        {"violin", 0x1F3BB},
        {"wallet", 0x1F45B},
        {"wastebasket", 0x1F5D1},
        {"watch", 0x231A},
        {"watermelon", 0x1F349},
        {"wheel", 0x1F6DE},
        {"wineglass", 0x1F377},
        {"wrench", 0x1F527},
        {"yarn", 0x1F9F6},
        {"yoyo", 0x1FA80},
        // objects of the later scenes
        {"accordion", 0x1FA97},
        {"alembic", 0x2697},
        {"bagel", 0x1F96F},
        {"baguette", 0x1F956},
        {"ball", 0x26BD},
        {"banjo", 0x1FA95},
        {"barberpole", 0x1F488},
        {"basketball", 0x1F3C0},
        {"bellhop", 0x1F6CE},
        {"billiard", 0x1F3B1},
        {"boomerang", 0x1FA83},
        {"bowling", 0x1F3B3},
        {"burger", 0x1F354},
        {"coat", 0x1F9E5},
        {"cupcake", 0x1F9C1},
        {"cutlery", 0x1F374},
        {"dna", 0x1F9EC},
        {"dress", 0x1F457},
        {"fax", 0x1F4E0},
        {"fries", 0x1F35F},
        {"gamepad", 0x1F3AE},
        {"goggles", 0x1F97D},
        {"hotdog", 0x1F32D},
        {"jeans", 0x1F456},
        {"joystick", 0x1F579},
        {"kimono", 0x1F458},
        {"labcoat", 0x1F97C},
        {"oldkey", 0x1F5DD},
        {"pancakes", 0x1F95E},
        {"petri", 0x1F9EB},
        {"pie", 0x1F967},
        {"pinata", 0x1FA85},
        {"plate", 0x1F37D},
        {"receipt", 0x1F9FE},
        {"rollerskate", 0x1F6FC},
        {"sake", 0x1F376},
        {"sandwich", 0x1F96A},
        {"saxophone", 0x1F3B7},
        {"scales", 0x2696},
        {"shoppingbags", 0x1F6CD},
        {"skis", 0x1F3BF},
        {"sled", 0x1F6F7},
        {"stethoscope", 0x1FA7A},
        {"teacup", 0x1F375},
        {"tooth", 0x1F9B7},
        {"tv", 0x1F4FA},
        {"videocamera", 0x1F4F9},
        {"womanshat", 0x1F452},
        {"couch", 0x1F6CB},
        {"bathtub", 0x1F6C1},
        {"moviecamera", 0x1F3A5},
        {"satellite", 0x1F4E1},
        {"window", 0x1FA9F},
        // used by the UI art
        {"ui_hand", 0x1F446},
        {"ui_gift", 0x1F381},
        {"ui_bomb", 0x1F4A3},
        {"ui_heart", 0x2764},
    };
    return table;
}

// Undoes Open in reverse: the font has to be closed while SDL_ttf is still running, so
// TTF_CloseFont comes before TTF_Quit.
EmojiLibrary::~EmojiLibrary()
{
    mGlyphs.clear();
    if (mFont)
        TTF_CloseFont(mFont);
    // Tracked apart from mFont because Open can fail between the two steps. A library that was
    // never opened skips TTF_Quit, and one whose font did not open still calls it.
    if (mTtfStarted)
        TTF_Quit();
}

bool EmojiLibrary::Open(const std::string& fontPath)
{
    if (TTF_Init() != 0) {
        mError = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return false;
    }
    // Set before the font is tried, so the destructor shuts SDL_ttf down even when the open below
    // fails.
    mTtfStarted = true;
    // Colour emoji fonts carry fixed bitmap strikes; 109 picks the 136x128 one.
    mFont = TTF_OpenFont(fontPath.c_str(), 109);
    if (!mFont) {
        mError = "cannot open emoji font " + fontPath + ": " + TTF_GetError();
        return false;
    }
    return true;
}

// SDL_ttf gives straight-alpha ARGB; cairo wants premultiplied. The result is trimmed to its visible pixels.
static Image ToTrimmedImage(SDL_Surface* src)
{
    // Conversion fixes the layout to one 32-bit 0xAARRGGBB value per pixel, whatever SDL_ttf
    // returned, which the shifts below depend on. It makes a new surface that this function frees;
    // src stays with the caller.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    // SDL allows direct access to the pixels of some surfaces only between lock and unlock.
    SDL_LockSurface(s);
    // The box starts inside out, so the first visible pixel sets all four bounds. If none is
    // found, maxX stays at -1, which marks an empty picture.
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which can be more than four times the width, so the row
        // start is computed in bytes before the cast to pixels. The product is widened to
        // ptrdiff_t so that it does not overflow an int.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // Alpha of 8 or less out of 255 does not count as visible, so a faint fringe cannot
            // widen the box. Such pixels are still copied when they lie inside it.
            if ((row[x] >> 24) > 8) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    Image out;
    // Without a visible pixel, out stays a default Image whose Valid() is false, and Preload turns
    // that into an error.
    if (maxX >= 0) {
        // Both bounds are inclusive, hence the + 1: visible columns 10 to 73 make a picture 64
        // pixels wide.
        out = Image(maxX - minX + 1, maxY - minY + 1);
        // Cairo asks for a flush before its pixels are touched directly and for a dirty mark
        // afterwards; MarkDirty below is the other half of this pair.
        out.Flush();
        uint32_t* dst = out.Pixels();
        const int stride = out.StridePixels();
        for (int y = minY; y <= maxY; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
            for (int x = minX; x <= maxX; ++x) {
                const uint32_t p = row[x];
                const uint32_t a = p >> 24;
                // Premultiplies with truncating division: red 200 at alpha 128 becomes 25600 / 255
                // = 100. A channel can never end up above its alpha, which cairo's premultiplied
                // format requires.
                const uint32_t r = ((p >> 16) & 255) * a / 255, g = ((p >> 8) & 255) * a / 255, b = (p & 255) * a / 255;
                // Subtracting the minimums moves the box to the picture's origin. The stride
                // counts pixels, not bytes, and may be larger than the picture's width.
                dst[(y - minY) * stride + (x - minX)] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
        out.MarkDirty();
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return out;
}

// Stops at the first word that fails. Words handled before it keep their pictures, so a repeated
// call skips them and goes on from the failing one.
bool EmojiLibrary::Preload(const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        // This test comes before the table lookup, so a picture added through Adopt needs no code
        // point. It also makes repeated words in the list harmless.
        if (mGlyphs.count(word))
            continue;
        const auto it = Codepoints().find(word);
        if (it == Codepoints().end()) {
            mError = "no emoji object is named \"" + word + "\"";
            return false;
        }
        // Blended rendering gives a 32-bit surface with an alpha channel, which the trimming needs
        // to find the visible pixels. The surface belongs to this function and has to be freed
        // here.
        SDL_Surface* surface =
            TTF_RenderGlyph32_Blended(mFont, static_cast<Uint32>(it->second), SDL_Color{255, 255, 255, 255});
        if (!surface) {
            mError = "emoji \"" + word + "\" does not render: " + TTF_GetError();
            return false;
        }
        Image image = ToTrimmedImage(surface);
        // The picture holds its own copy of the pixels by now. Freeing the surface before the size
        // check means the error return below does not leak it.
        SDL_FreeSurface(surface);
        // A trimmed side under 16 pixels is treated as a failed render, even if something is
        // visible: a 60 by 12 picture is refused because of its height.
        if (!image.Valid() || image.Width() < 16 || image.Height() < 16) {
            mError = "emoji \"" + word + "\" renders empty in this font";
            return false;
        }
        // Image cannot be copied, so the picture is moved into the map, which owns it from here
        // on.
        mGlyphs.emplace(word, std::move(image));
    }
    return true;
}

// Tells whether a picture is loaded, not whether the word is in Codepoints(): a listed word gives
// false until Preload or Adopt has stored it.
bool EmojiLibrary::Knows(const std::string& word) const { return mGlyphs.count(word) != 0; }

// The reference stays valid for the library's lifetime: std::map does not move its entries when
// others are added, and pictures are removed only in the destructor.
const Image& EmojiLibrary::Glyph(const std::string& word) const
{
    const auto it = mGlyphs.find(word);
    if (it == mGlyphs.end())
        throw std::runtime_error("emoji \"" + word + "\" was not preloaded");
    return it->second;
}

} // namespace baker
