// The game's art is decoded by libpng straight into texture pixels when the file is plain RGB or
// RGBA, and by SDL_image otherwise. Both paths must give the same RGBA8 picture.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/PixelBuffer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

using namespace eng;

namespace {

struct PngCase {
    const char* name;
    int colorType;  // PNG_COLOR_TYPE_*
    int bitDepth;
    bool interlaced;
};

// GoogleTest finds this through the namespace of PngCase and prints the name in failures in place
// of the struct's raw bytes.
void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

// Palette and other types give 0. Encode cannot write those, as its rows would have no bytes.
int ChannelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_RGBA: return 4;
    case PNG_COLOR_TYPE_GRAY: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    default: return 0;
    }
}

// A w x h picture where every pixel differs: r = 40x, g = 60y, b = 255 - 30x, a = 255 - 50y.
std::uint8_t Expected(int x, int y, int channel)
{
    // For the 7 x 5 pictures used here no ramp leaves the byte range: red and green reach 240,
    // blue falls to 75 and alpha to 55. An eighth column would wrap red, as 40 * 7 is 280.
    switch (channel) {
    case 0: return static_cast<std::uint8_t>(40 * x);
    case 1: return static_cast<std::uint8_t>(60 * y);
    case 2: return static_cast<std::uint8_t>(255 - 30 * x);
    default: return static_cast<std::uint8_t>(255 - 50 * y);
    }
}

// Writes the ramps as a PNG of the given layout into memory. The bit depth must be 8 or 16, since
// samples are stored as whole bytes. A libpng error gives an empty vector, which callers have to
// check.
std::vector<std::uint8_t> Encode(const PngCase& c, int w, int h)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error handler was passed, so libpng reports a failure in the calls below by jumping back
    // to this point.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t len) {
            // libpng hands over the file in pieces, and png_get_io_ptr returns the &out given
            // above, so each piece is appended in order.
            auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + len);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, c.bitDepth, c.colorType,
                 c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);

    const int channels = ChannelsOf(c.colorType);
    const int bytesPerSample = c.bitDepth / 8;
    std::vector<std::vector<std::uint8_t>> rows(
        h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * channels * bytesPerSample));
    // png_write_image takes one pointer a row and goes over them once for each interlace pass, so
    // all rows must stay in memory until it returns.
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int ch = 0; ch < channels; ++ch) {
                // Grey pictures carry the red ramp; their alpha is the usual alpha ramp.
                const int source = (channels <= 2 && ch == 1) ? 3 : ch;
                const std::uint8_t v = Expected(x, y, source);
                // Samples lie channel by channel within a pixel: in rgb16, green of pixel 2 starts
                // at (2 * 3 + 1) * 2 = 14. PNG stores 16 bit samples high byte first, so the value
                // that must survive goes into dst[0].
                std::uint8_t* dst = &rows[y][(static_cast<std::size_t>(x) * channels + ch) * bytesPerSample];
                dst[0] = v;
                if (bytesPerSample == 2) {
                    dst[1] = 0x5a;  // low byte, dropped by the decode to 8 bits
                }
            }
        }
        rowPointers.push_back(rows[y].data());
    }
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

class PngDecode : public ::testing::TestWithParam<PngCase> {};

}  // namespace

TEST_P(PngDecode, GivesTheSameRgbaPictureWhateverTheFileLayout)
{
    const PngCase& c = GetParam();
    const int w = 7, h = 5;  // odd sizes exercise every interlace pass
    const std::vector<std::uint8_t> encoded = Encode(c, w, h);
    // Encode reports its failure as an empty file; without this stop the decoder would be blamed
    // for it.
    ASSERT_FALSE(encoded.empty());

    SdlImageCodec codec;
    PixelBuffer pixels;
    std::string error;
    ASSERT_TRUE(codec.Decode(encoded, pixels, error)) << error;
    ASSERT_EQ(pixels.width, w);
    ASSERT_EQ(pixels.height, h);

    // Grey files carry one sample a pixel, which the decode has to repeat in red, green and blue.
    const bool grey = c.colorType == PNG_COLOR_TYPE_GRAY || c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    const bool hasAlpha = c.colorType == PNG_COLOR_TYPE_RGBA || c.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = pixels.At(x, y);
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            if (grey) {
                EXPECT_EQ(p[0], Expected(x, y, 0));
                EXPECT_EQ(p[1], Expected(x, y, 0));
                EXPECT_EQ(p[2], Expected(x, y, 0));
            } else {
                EXPECT_EQ(p[0], Expected(x, y, 0));
                EXPECT_EQ(p[1], Expected(x, y, 1));
                EXPECT_EQ(p[2], Expected(x, y, 2));
            }
            // A file without alpha must come out fully opaque, not with a zero or leftover fourth
            // byte.
            EXPECT_EQ(p[3], hasAlpha ? Expected(x, y, 3) : 255);
        }
    }
}

// The last argument turns each name into the test's suffix, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, PngDecode,
                         ::testing::Values(PngCase{"rgb8", PNG_COLOR_TYPE_RGB, 8, false},
                                           PngCase{"rgba8", PNG_COLOR_TYPE_RGBA, 8, false},
                                           PngCase{"rgb16", PNG_COLOR_TYPE_RGB, 16, false},
                                           PngCase{"rgba16_interlaced", PNG_COLOR_TYPE_RGBA, 16, true},
                                           PngCase{"rgb8_interlaced", PNG_COLOR_TYPE_RGB, 8, true},
                                           PngCase{"grey8", PNG_COLOR_TYPE_GRAY, 8, false},
                                           PngCase{"grey_alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A small file whose header claims a huge picture is refused before any pixel is allocated,
// whichever decoder would have read it; a picture at the limit is not refused for its size.
TEST(PngDecodeLimits, DeclaredSizesAboveTheLimitAreRefusedUnread)
{
    struct Case {
        const char* what;
        PngCase layout;
        std::uint32_t width, height;
        bool refused;
    };
    const PngCase rgba{"rgba8", PNG_COLOR_TYPE_RGBA, 8, false};
    const PngCase grey{"grey8", PNG_COLOR_TYPE_GRAY, 8, false};
    // 8192 x 8192 keeps to the limit of each side but comes to 67108864 pixels, so the area needs
    // a limit of its own.
    const Case cases[] = {
        {"wide plain picture", rgba, 100000, 5, true},
        {"tall picture for SDL_image", grey, 7, 0x7FFFFFFF, true},
        {"each side allowed, too many pixels", rgba, 8192, 8192, true},
        {"at the limit of a side", rgba, 8192, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> encoded = Encode(c.layout, 7, 5);
        // The patch below writes bytes 16 to 23.
        ASSERT_GE(encoded.size(), 24u);
        // Width and height follow the 8 byte signature and the length and type of the first chunk,
        // 4 bytes each, highest byte first: 100000 becomes 00 01 86 A0. The chunk's checksum is
        // left as it was.
        for (int i = 0; i < 4; ++i) {
            encoded[16 + i] = static_cast<std::uint8_t>(c.width >> (24 - 8 * i));
            encoded[20 + i] = static_cast<std::uint8_t>(c.height >> (24 - 8 * i));
        }
        SdlImageCodec codec;
        PixelBuffer pixels;
        std::string error;
        EXPECT_FALSE(codec.Decode(encoded, pixels, error)); // the data no longer matches its header either way
        EXPECT_TRUE(pixels.Empty());
        // Decode fails in every case here, so the error text is what tells a refusal for size from
        // a failure over the data.
        EXPECT_EQ(error.find("is refused") != std::string::npos, c.refused) << error;
    }
}

namespace {

// A JPEG of w x h pixels, written by SDL_image.
std::vector<std::uint8_t> EncodeJpeg(int w, int h)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    // SDL writes into this fixed block and cannot grow it; 64 KiB is ample for the few pixels
    // asked for.
    std::vector<std::uint8_t> out(64UL * 1024);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    // The 0 keeps rw open after saving, because its position is read next as the length of the
    // file. A failed save gives an empty vector.
    const int rc = IMG_SaveJPG_RW(s, rw, 0, 90);
    out.resize(rc == 0 ? static_cast<size_t>(SDL_RWtell(rw)) : 0);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

} // namespace

// Pictures are PNG or JPEG, and both are sized from their headers before anything is allocated.
// A 39-byte file that SDL_image took for a bitmap once claimed 10 GB of pixels.
TEST(PictureDecode, OnlyPngAndJpegAreDecodedAndAJpegHeaderIsSizedFirst)
{
    SdlImageCodec codec;
    PixelBuffer pixels;
    std::string error;

    const std::vector<std::uint8_t> jpeg = EncodeJpeg(6, 4);
    ASSERT_GT(jpeg.size(), 100u);
    ASSERT_TRUE(codec.Decode(jpeg, pixels, error)) << error;
    EXPECT_EQ(pixels.width, 6);
    EXPECT_EQ(pixels.height, 4);
    // JPEG is lossy, so the red of 200 comes back only nearly the same.
    EXPECT_NEAR(pixels.At(2, 2)[0], 200, 12);

    // The frame header claims 60000 x 60000: refused from the header alone.
    std::vector<std::uint8_t> huge = jpeg;
    // Looks for the baseline frame header, FF C0, starting after the two byte start marker. Its
    // length takes 2 bytes and the sample precision 1, so height is at i + 5 and width at i + 7,
    // highest byte first; EA 60 is 60000. The bound keeps i + 8 inside the file.
    for (size_t i = 2; i + 9 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = huge[i + 7] = 0xEA;
            huge[i + 6] = huge[i + 8] = 0x60;
            break;
        }
    }
    EXPECT_FALSE(codec.Decode(huge, pixels, error));
    EXPECT_NE(error.find("60000 x 60000 pixels is refused"), std::string::npos) << error;

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // The first three are other picture formats and are turned away by their opening bytes. The
    // last two start as JPEG: one ends at once, the other has a segment length of 0, which is less
    // than the two bytes the length field itself takes.
    const Case refused[] = {
        {"bitmap claiming 10 GB", {'B', 'M', 0x3a, 0, 0, 0x2a, 0, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 'G', 'I', 'F', 0, 0, 0, 1, 0,
                                   0xff, 0xf6, 0, 0, 2, 0, 0, 0, 2, 0x10, 2, 0, 0, 0xff, 0}, "not a PNG or JPEG"},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "not a PNG or JPEG"},
        {"SVG", {'<', 's', 'v', 'g', ' ', '/', '>'}, "not a PNG or JPEG"},
        {"JPEG without a frame header", {0xFF, 0xD8, 0xFF, 0xD9}, "no frame header"},
        {"JPEG with a zero-length segment", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0}, "no frame header"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        PixelBuffer none;
        EXPECT_FALSE(codec.Decode(c.bytes, none, error));
        // A refusal must leave no half-made picture behind.
        EXPECT_TRUE(none.Empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// SDL_image read a PNG that ends inside a chunk for ever: a 60-byte palette picture cut inside its
// tRNS chunk hung the decoder. Such files are refused before any decoder sees them.
TEST(PictureDecode, APngThatEndsInsideAChunkIsRefusedAtOnce)
{
    const std::vector<std::uint8_t> cutInsideTrns = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02,
        0x00, 0x00, 0x00, 0x02, 0x08, 0x03, 0x00, 0x00, 0x00, 0x45, 0x68, 0xfd, 0x16, 0x00, 0x00, 0x00, 0x06, 0x70, 0x4c, 0x54,
        0x45, 0xff, 0x20, 0x00, 0x00, 0x00, 0xff, 0x6c, 0xa1, 0xfd, 0x8e, 0x00, 0x00, 0x00, 0x01, 0x74, 0x52, 0x4e, 0x53, 0x82};
    const std::vector<std::uint8_t> grey = Encode({"grey8", PNG_COLOR_TYPE_GRAY, 8, false}, 7, 5);
    const std::vector<std::uint8_t> rgba = Encode({"rgba8", PNG_COLOR_TYPE_RGBA, 8, false}, 7, 5);
    // The cut at 40 below must really shorten the file.
    ASSERT_GT(grey.size(), 40u);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // IEND is 12 bytes long: length, type and checksum with no data. Taking 12 removes it whole, 3
    // or 1 cut into its checksum. The first 40 bytes are the signature, the 25 bytes of IHDR and 7
    // bytes of the next chunk.
    const Case cases[] = {
        {"palette picture cut inside tRNS", cutInsideTrns},
        {"grey picture without its IEND", {grey.begin(), grey.end() - 12}},
        {"grey picture cut inside IEND", {grey.begin(), grey.end() - 3}},
        {"grey picture cut inside its pixel data", {grey.begin(), grey.begin() + 40}},
        {"plain picture cut inside IEND", {rgba.begin(), rgba.end() - 1}},
    };
    SdlImageCodec codec;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelBuffer pixels;
        std::string error;
        EXPECT_FALSE(codec.Decode(c.bytes, pixels, error));
        EXPECT_TRUE(pixels.Empty());
        EXPECT_NE(error.find("damaged PNG"), std::string::npos) << error;
    }
    // The same grey file uncut still decodes, so the refusals came from the cuts, and the failed
    // attempts left the codec usable.
    PixelBuffer whole;
    std::string error;
    EXPECT_TRUE(codec.Decode(grey, whole, error)) << error;
}
