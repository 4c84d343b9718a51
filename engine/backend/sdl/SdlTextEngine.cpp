/*
 * Lays out and draws single lines of mixed-script text with SDL_ttf. A style's family names an
 * ordered list of font files, Open turns each into a cached font, and Runs splits the text so that
 * each run has one font and one direction, then measures it. Widths, missing glyphs and the drawn
 * line all start from Runs, so they agree on the fonts chosen. Direction and script are settings
 * on the shared font objects, so a run is shaped again right before it is rendered.
 */
#include "engine/backend/sdl/SdlTextEngine.h"

#include <cstring>
#include <filesystem>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/text/TextRuns.h"

namespace eng {

namespace {

// The script HarfBuzz needs to join letters; without it Arabic comes out in isolated forms.
const char* ScriptOf(std::string_view utf8)
{
    // The first character that matches decides for the whole run, so leading digits or punctuation
    // do not hide an Arabic word. Hebrew's range is tested before the general right-to-left test,
    // which answers Arab for any letter it accepts.
    for (char32_t cp : TextRuns::DecodeUtf8(utf8)) {
        if (cp >= 0x0590 && cp <= 0x05FF) return "Hebr";
        if (TextRuns::IsRightToLeftLetter(cp)) return "Arab";
        if (cp >= 0x0400 && cp <= 0x04FF) return "Cyrl";
    }
    return "Latn";
}

// Covers the general combining accents and the Arabic vowel and annotation signs. Runs uses it to
// keep a mark in the font of the letter it sits on, as a mark in another run could not attach to
// it.
bool IsCombiningMark(char32_t cp)
{
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x064B && cp <= 0x065F) || cp == 0x0670 ||
           (cp >= 0x06D6 && cp <= 0x06ED) || (cp >= 0x08D3 && cp <= 0x08FF);
}

// Every copy of a font file in the folders, in their order: when one copy is damaged, the next one serves.
std::vector<std::string> FindFiles(const std::vector<std::string>& dirs, const std::string& name)
{
    std::vector<std::string> found;
    for (const std::string& d : dirs) {
        std::filesystem::path p = std::filesystem::path(d) / name;
        std::error_code ec;
        // With the error code, a missing or unreadable folder counts as having no such file
        // instead of throwing.
        if (std::filesystem::is_regular_file(p, ec)) found.push_back(p.string());
    }
    return found;
}

}  // namespace

SdlTextEngine::SdlTextEngine(const std::vector<std::string>& fontDirs)
{
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        // mInitialised stays false and no family is registered, so Open returns null from then on
        // and lines come out empty.
        Log::Error(std::string("[SdlTextEngine] TTF_Init failed: ") + TTF_GetError());
        return;
    }
    mInitialised = true;
    int major = 0, minor = 0, patch = 0;
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    // SDL_ttf reports version 0.0.0 when built without HarfBuzz.
    mShaping = major > 0;
    if (!mShaping) Log::Warning("[SdlTextEngine] SDL_ttf has no HarfBuzz: right-to-left text will not be shaped");

    auto family = [&](const std::string& name, std::initializer_list<const char*> files) {
        std::vector<std::string> found;
        for (const char* f : files)
            for (std::string& path : FindFiles(fontDirs, f)) found.push_back(std::move(path));
        if (found.empty()) Log::Warning("[SdlTextEngine] no font files found for family " + name);
        else RegisterFamily(name, found);
    };
    // The order is the fallback order: Runs takes the first font in the list that has a character.
    // The bold family ends with a regular file for characters its bold files lack.
    family("default", {"NotoSans-Regular.ttf", "NotoSansArabic-Regular.ttf"});
    family("bold", {"NotoSans-Bold.ttf", "NotoSansArabic-Bold.ttf", "NotoSans-Regular.ttf"});
    family("arabic", {"NotoSansArabic-Regular.ttf", "NotoSans-Regular.ttf"});
}

SdlTextEngine::~SdlTextEngine()
{
    if (TextEngine::Current() == this) TextEngine::SetCurrent(nullptr);
    for (auto& [key, font] : mFonts) {
        if (font) TTF_CloseFont(font);
    }
    // TTF_Quit is left to process exit: other engines in the process may still hold fonts.
}

std::vector<std::string> SdlTextEngine::DefaultFontDirs()
{
    return {Paths::Join(Paths::ContentDir(), "fonts"), "/usr/share/fonts/truetype/noto", "/usr/share/fonts/noto",
            "/usr/share/fonts/opentype/noto"};
}

void SdlTextEngine::RegisterFamily(const std::string& name, const std::vector<std::string>& files)
{
    mFamilies[name] = files;
}

// An unknown name is stored on first use, so its warning appears once. It gets a copy of the
// default list as it stands then; registering default again later does not reach it.
const std::vector<std::string>& SdlTextEngine::FilesOf(const std::string& family)
{
    auto it = mFamilies.find(family);
    if (it != mFamilies.end()) return it->second;
    // An unknown name that is a font file becomes a family of its own.
    std::error_code ec;
    if (std::filesystem::exists(family, ec)) {
        RegisterFamily(family, {family});
        return mFamilies[family];
    }
    static const std::vector<std::string> none;
    auto def = mFamilies.find("default");
    if (family != "default") Log::Warning("[SdlTextEngine] unknown font family " + family + ", using default");
    mFamilies[family] = def != mFamilies.end() ? def->second : none;
    return mFamilies[family];
}

// Fonts are cached per file and size and belong to the engine, so callers must not close them.
// Open fonts are looked up before the broken list: a file that fails at a new size keeps serving
// the sizes already open.
TTF_Font* SdlTextEngine::Open(const std::string& file, int size)
{
    if (!mInitialised) return nullptr;
    size = std::max(1, size);
    auto key = std::make_pair(file, size);
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    if (mBrokenFiles.count(file)) return nullptr;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
        // A damaged file stays damaged: it is skipped at every size from now on, and said once.
        mBrokenFiles.insert(file);
        Log::Error("[SdlTextEngine] cannot open font " + file + ": " + TTF_GetError() + "; skipped, the next candidate is used");
        return nullptr;
    }
    mFonts[key] = font;
    return font;
}

std::vector<TTF_Font*> SdlTextEngine::FontsOf(const FontStyle& style)
{
    std::vector<TTF_Font*> fonts;
    for (const std::string& file : FilesOf(style.family)) {
        if (TTF_Font* font = Open(file, style.pixelSize)) fonts.push_back(font);
    }
    return fonts;
}

// Each run's font index points into the fonts list built here, which is why an empty list returns
// before any character is looked up.
std::vector<SdlTextEngine::ShapedRun> SdlTextEngine::Runs(const FontStyle& style, std::string_view utf8)
{
    std::vector<ShapedRun> out;
    const std::vector<TTF_Font*> fonts = FontsOf(style);
    if (fonts.empty() || utf8.empty()) return out;
    auto fontFor = [&](char32_t cp, int preferred) {
        // Spaces, punctuation and marks stay with the font in use if it has them, so a space
        // between two Arabic words does not split the run, even when another font comes first in
        // the list.
        const bool follows = TextRuns::IsNeutral(cp) || IsCombiningMark(cp);
        if (preferred >= 0 && (TextRuns::IsInvisible(cp) ||
                               (follows && TTF_GlyphIsProvided32(fonts[static_cast<size_t>(preferred)], cp))))
            return preferred;
        for (size_t i = 0; i < fonts.size(); ++i) {
            if (TTF_GlyphIsProvided32(fonts[i], cp)) return static_cast<int>(i);
        }
        // No font has the character: it stays in the current run, or goes to the first font, and
        // MissingGlyphs reports it.
        return preferred >= 0 ? preferred : 0;
    };
    for (TextRun& run : TextRuns::Itemise(utf8, style.rightToLeft, fontFor)) {
        ShapedRun shaped{fonts[static_cast<size_t>(run.font)], std::move(run.utf8), run.rightToLeft, 0};
        // Shaping comes before measuring, because joined letters differ in width from isolated
        // ones.
        Shape(shaped.font, shaped);
        int h = 0;
        if (TTF_SizeUTF8(shaped.font, shaped.utf8.c_str(), &shaped.width, &h) != 0) shaped.width = 0;
        out.push_back(std::move(shaped));
    }
    return out;
}

void SdlTextEngine::Shape(TTF_Font* font, const ShapedRun& run)
{
    if (!mShaping) return;
    TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, ScriptOf(run.utf8));
}

// Takes the first font that opens, so the height depends on the style and not on the text; with no
// font at all the pixel size stands in.
int SdlTextEngine::LineHeight(const FontStyle& style)
{
    for (const std::string& file : FilesOf(style.family))
        if (TTF_Font* font = Open(file, style.pixelSize)) return TTF_FontLineSkip(font);
    return style.pixelSize;
}

// SDL_ttf gives the descent as a negative number, hence the sign change. With runs of 30 up and 8
// down, and 34 up and 14 down, the line needs 34 + 14 = 48, even if the plain line height is 41.
int SdlTextEngine::LineHeight(const FontStyle& style, std::string_view utf8)
{
    int ascent = 0, descent = 0;
    for (const ShapedRun& run : Runs(style, utf8)) {
        ascent = std::max(ascent, TTF_FontAscent(run.font));
        descent = std::max(descent, -TTF_FontDescent(run.font));
    }
    return std::max(LineHeight(style), ascent + descent);
}

int SdlTextEngine::MeasureWidth(const FontStyle& style, std::string_view utf8)
{
    int w = 0;
    for (const ShapedRun& run : Runs(style, utf8)) w += run.width;
    return w;
}

// What the line would draw as boxes: characters whose run's font lacks them, as RenderLine sets them.
std::vector<char32_t> SdlTextEngine::MissingGlyphs(const FontStyle& style, std::string_view utf8)
{
    std::vector<char32_t> missing;
    // With no font open Runs returns nothing, so each character of the text is reported here.
    // Repeated characters are listed as often as they occur.
    if (FontsOf(style).empty()) {
        for (char32_t cp : TextRuns::DecodeUtf8(utf8)) missing.push_back(cp);
        return missing;
    }
    for (const ShapedRun& run : Runs(style, utf8)) {
        for (char32_t cp : TextRuns::DecodeUtf8(run.utf8)) {
            if (TextRuns::IsInvisible(cp) || cp == ' ') continue;
            if (!TTF_GlyphIsProvided32(run.font, cp)) missing.push_back(cp);
        }
    }
    return missing;
}

// Places the runs from left to right in the order Runs returns them. False means that no run
// produced any pixels; out is left alone only when there were no runs at all.
bool SdlTextEngine::RenderLine(const FontStyle& style, std::string_view utf8, PixelBuffer& out)
{
    const std::vector<ShapedRun> runs = Runs(style, utf8);
    if (runs.empty()) return false;
    int ascent = 0, descent = 0, width = 0;
    for (const ShapedRun& run : runs) {
        ascent = std::max(ascent, TTF_FontAscent(run.font));
        descent = std::max(descent, -TTF_FontDescent(run.font));
        width += run.width;
    }
    // The ink sits in the middle of the line's height, baselines of all runs level.
    const int height = std::max(LineHeight(style), ascent + descent);
    // With a height of 48, ascent 30 and descent 10, the spare 8 is halved and the baseline lands
    // at 4 + 30 = 34. A run whose font has an ascent of 24 then starts at row 10.
    const int baseline = (height - (ascent + descent)) / 2 + ascent;
    out = PixelBuffer(std::max(1, width), height);
    int x = 0;
    bool any = false;
    for (const ShapedRun& run : runs) {
        // Runs left each font with the settings of the last run that used it, so a line with two
        // directions in one font needs them set again here.
        Shape(run.font, run);
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!glyphs) {
            // A run of spaces renders nothing and still takes its width.
            x += run.width;
            continue;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(glyphs);
        if (!rgba) return false;
        const int top = baseline - TTF_FontAscent(run.font);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y) {
            const int ty = top + y;
            if (ty < 0 || ty >= height) continue;
            // Rows may be padded, so the step between them is the surface's pitch and not w * 4.
            const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
            for (int sx = 0; sx < rgba->w; ++sx) {
                const int tx = x + sx;
                if (tx < 0 || tx >= out.width) continue;
                std::uint8_t* d = out.At(tx, ty);
                d[0] = d[1] = d[2] = 255;
                // Glyphs may reach past their run's width into the next one; keeping the larger
                // alpha stops a later run's empty pixels from erasing that ink.
                d[3] = std::max(d[3], row[sx * 4 + 3]);
            }
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        x += run.width;
        any = true;
    }
    return any;
}

}  // namespace eng
