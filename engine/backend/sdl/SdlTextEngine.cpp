#include "engine/backend/sdl/SdlTextEngine.h"

#include <cstring>
#include <filesystem>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace eng {

namespace {

std::vector<Uint32> DecodeUtf8(std::string_view s)
{
    std::vector<Uint32> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        Uint32 cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

// The script HarfBuzz needs to join letters; without it Arabic comes out in isolated forms.
const char* ScriptOf(std::string_view utf8)
{
    for (Uint32 cp : DecodeUtf8(utf8)) {
        if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
            (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
            return "Arab";
        if (cp >= 0x0590 && cp <= 0x05FF) return "Hebr";
        if (cp >= 0x0400 && cp <= 0x04FF) return "Cyrl";
    }
    return "Latn";
}

std::string FindFile(const std::vector<std::string>& dirs, const std::string& name)
{
    for (const std::string& d : dirs) {
        std::filesystem::path p = std::filesystem::path(d) / name;
        std::error_code ec;
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return {};
}

}  // namespace

SdlTextEngine::SdlTextEngine(const std::vector<std::string>& fontDirs)
{
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("[SdlTextEngine] TTF_Init failed: ") + TTF_GetError());
        return;
    }
    mInitialised = true;
    int major = 0, minor = 0, patch = 0;
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    mShaping = major > 0;
    if (!mShaping) Log::Warning("[SdlTextEngine] SDL_ttf has no HarfBuzz: right-to-left text will not be shaped");

    auto family = [&](const std::string& name, std::initializer_list<const char*> files) {
        std::vector<std::string> found;
        for (const char* f : files) {
            std::string path = FindFile(fontDirs, f);
            if (!path.empty()) found.push_back(path);
        }
        if (found.empty()) Log::Warning("[SdlTextEngine] no font files found for family " + name);
        else RegisterFamily(name, found);
    };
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

TTF_Font* SdlTextEngine::Open(const std::string& file, int size)
{
    if (!mInitialised) return nullptr;
    size = std::max(1, size);
    auto key = std::make_pair(file, size);
    auto it = mFonts.find(key);
    if (it != mFonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) Log::Error("[SdlTextEngine] cannot open font " + file + ": " + TTF_GetError());
    mFonts[key] = font;
    return font;
}

TTF_Font* SdlTextEngine::PickFont(const FontStyle& style, std::string_view utf8)
{
    const std::vector<std::string>& files = FilesOf(style.family);
    if (files.empty()) return nullptr;
    TTF_Font* first = nullptr;
    const std::vector<Uint32> cps = DecodeUtf8(utf8);
    for (const std::string& file : files) {
        TTF_Font* font = Open(file, style.pixelSize);
        if (!font) continue;
        if (!first) first = font;
        bool all = true;
        for (Uint32 cp : cps) {
            if (cp > ' ' && !TTF_GlyphIsProvided32(font, cp)) {
                all = false;
                break;
            }
        }
        if (all) return font;
    }
    return first;
}

void SdlTextEngine::Shape(TTF_Font* font, const FontStyle& style, std::string_view utf8)
{
    if (!mShaping) return;
    TTF_SetFontDirection(font, style.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, ScriptOf(utf8));
}

int SdlTextEngine::LineHeight(const FontStyle& style)
{
    const std::vector<std::string>& files = FilesOf(style.family);
    TTF_Font* font = files.empty() ? nullptr : Open(files.front(), style.pixelSize);
    return font ? TTF_FontLineSkip(font) : style.pixelSize;
}

int SdlTextEngine::MeasureWidth(const FontStyle& style, std::string_view utf8)
{
    if (utf8.empty()) return 0;
    TTF_Font* font = PickFont(style, utf8);
    if (!font) return 0;
    Shape(font, style, utf8);
    std::string s(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool SdlTextEngine::RenderLine(const FontStyle& style, std::string_view utf8, PixelBuffer& out)
{
    if (utf8.empty()) return false;
    TTF_Font* font = PickFont(style, utf8);
    if (!font) return false;
    Shape(font, style, utf8);
    std::string s(utf8);
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) {
        Log::Error(std::string("[SdlTextEngine::RenderLine] ") + TTF_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return false;
    const int lineHeight = std::max(rgba->h, LineHeight(style));
    out = PixelBuffer(rgba->w, lineHeight);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(out.At(0, y), static_cast<const Uint8*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace eng
