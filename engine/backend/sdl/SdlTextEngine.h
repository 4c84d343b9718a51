#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/TextEngine.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

// Text through SDL_ttf with HarfBuzz shaping. A family is a list of font files; each character is
// set in the first file of its family that has it, so a line splits into runs of one font (and one
// direction) and Arabic with "+", digits or Latin words renders without boxes.
class SdlTextEngine : public TextEngine {
public:
    // fontDirs are searched in order for the standard families' files.
    explicit SdlTextEngine(const std::vector<std::string>& fontDirs);
    ~SdlTextEngine() override;

    // <content>/fonts, then the system's Noto folders.
    static std::vector<std::string> DefaultFontDirs();

    void RegisterFamily(const std::string& name, const std::vector<std::string>& files);
    bool HasFamily(const std::string& name) const { return mFamilies.count(name) != 0; }
    // False when SDL_ttf was built without HarfBuzz: no right-to-left shaping then.
    bool ShapingAvailable() const { return mShaping; }

    int LineHeight(const FontStyle& style) override;
    int LineHeight(const FontStyle& style, std::string_view utf8) override;
    int MeasureWidth(const FontStyle& style, std::string_view utf8) override;
    bool RenderLine(const FontStyle& style, std::string_view utf8, PixelBuffer& out) override;
    std::vector<char32_t> MissingGlyphs(const FontStyle& style, std::string_view utf8) override;

private:
    struct ShapedRun {
        TTF_Font* font = nullptr;
        std::string utf8;
        bool rightToLeft = false;
        int width = 0;
    };

    TTF_Font* Open(const std::string& file, int size);
    void Shape(TTF_Font* font, const ShapedRun& run);
    std::vector<TTF_Font*> FontsOf(const FontStyle& style);
    // The line's runs in visual order, measured.
    std::vector<ShapedRun> Runs(const FontStyle& style, std::string_view utf8);
    const std::vector<std::string>& FilesOf(const std::string& family);

    std::map<std::string, std::vector<std::string>> mFamilies;
    std::map<std::pair<std::string, int>, TTF_Font*> mFonts;
    std::set<std::string> mBrokenFiles;  // font files that did not open; never tried again
    bool mShaping = false;
    bool mInitialised = false;
};

}  // namespace eng
