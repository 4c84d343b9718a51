#pragma once
#include <map>
#include <string>
#include <vector>

#include "Image.h"

typedef struct _TTF_Font TTF_Font;

namespace baker {

// The emoji objects the scenes and the UI are drawn from: a word per object, rendered once from the colour emoji
// font through SDL_ttf and trimmed to its visible pixels. Load everything up front; afterwards Glyph() is read-only
// and safe from several painting threads.
class EmojiLibrary {
public:
    ~EmojiLibrary();

    // Opens the font; false with a message in Error() when it cannot be used.
    bool Open(const std::string& fontPath);
    // Renders every word; false (with the first bad word in Error()) when a word is unknown or renders empty.
    bool Preload(const std::vector<std::string>& words);

    // Takes a picture drawn elsewhere (vector clip art) under its word; Preload then leaves that word alone.
    void Adopt(const std::string& word, Image picture) { mGlyphs.emplace(word, std::move(picture)); }
    bool Knows(const std::string& word) const;
    const Image& Glyph(const std::string& word) const;
    const std::string& Error() const { return mError; }

    static const std::map<std::string, char32_t>& Codepoints();

private:
    TTF_Font* mFont = nullptr;
    bool mTtfStarted = false;
    std::map<std::string, Image> mGlyphs;
    std::string mError;
};

} // namespace baker
