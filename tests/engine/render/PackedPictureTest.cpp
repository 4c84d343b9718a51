/*
 * Checks the packed picture format from both ends: encoded pixels must decode to the same bytes,
 * and files broken in known ways must be refused with a fitting error while the caller's buffer
 * stays as it was. Encode makes a good file, the tests alter copies of it at known offsets, and
 * Decode has to tell them apart. A large picture goes through the same checks in its banded
 * layout. Texture loading is tested on top, with the image codec taken away.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/PackedPicture.h"
#include "engine/render/Texture.h"

using namespace eng;

namespace {

// Noise over a gradient with every kind of alpha: nothing a compressor could shortcut.
PixelBuffer Picture(int w, int h, unsigned seed)
{
    PixelBuffer px(w, h);
    std::mt19937 rng(seed);
    // i / 4 is the pixel's index, so the four channels share a base that grows by one a pixel and
    // wraps after 255; each then gets its own noise of 0 to 6.
    for (size_t i = 0; i < px.rgba.size(); ++i)
        px.rgba[i] = static_cast<std::uint8_t>(i / 4 + (rng() % 7));
    return px;
}

// Overwrites four bytes with v, lowest byte first, as the header stores its numbers: 100000
// becomes A0 86 01 00. A place outside the bytes is a test failure, not a write past the end.
void PutU32(std::vector<std::uint8_t>& bytes, size_t at, std::uint32_t v)
{
    if (bytes.size() < at + 4) {
        ADD_FAILURE() << "no four bytes at " << at << " in a picture of " << bytes.size();
        return;
    }
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

TEST(PackedPictureTest, DecodesToTheSamePixelsItWasMadeFrom)
{
    // A single pixel, odd sides and a width just above 256 are the sizes where a wrong row length
    // or a byte-sized count would show.
    for (const auto& [w, h] : {std::pair{1, 1}, {3, 5}, {64, 64}, {257, 3}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const PixelBuffer source = Picture(w, h, static_cast<unsigned>(w * 31 + h));
        const std::vector<std::uint8_t> packed = PackedPicture::Encode(source, 19);
        ASSERT_TRUE(PackedPicture::Recognizes(packed));
        EXPECT_EQ(PackedPicture::Encode(source, 19), packed) << "the same pixels pack to the same bytes";
        PixelBuffer out;
        std::string error;
        ASSERT_TRUE(PackedPicture().Decode(packed, out, error)) << error;
        EXPECT_EQ(out.width, w);
        EXPECT_EQ(out.height, h);
        EXPECT_TRUE(out.rgba == source.rgba);
    }
}

// Crafted files: each is refused with its reason, nothing is allocated for what a header claims,
// and what `out` held before stays.
TEST(PackedPictureTest, DamagedOrOversizedFilesAreRefusedWithTheirReason)
{
    const std::vector<std::uint8_t> good = PackedPicture::Encode(Picture(32, 16, 1), 3);
    // Makes sure the cut of five bytes below falls in the data and not in the header.
    ASSERT_GT(good.size(), PackedPicture::HeaderSize + 8);
    // Each change works on a fresh copy, so good stays whole and a case carries only its own
    // damage.
    auto with = [&](auto change) {
        std::vector<std::uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // The offsets used are 4 for the format tag, 6 for a reserved byte, 8 for the width and 12 for
    // the height. Sides of 8000 pass the limit of 8192 each, but need 256000000 bytes together. A
    // width of 64 claims 4096 bytes where the data holds 2048.
    const Case cases[] = {
        {"empty", {}, "not a packed picture"},
        {"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, "not a packed picture"},
        {"header cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 10), "truncated in its header"},
        {"unknown format tag", with([](auto& b) { b[4] = 7; }), "unknown packed picture format tag 7"},
        {"reserved bytes set", with([](auto& b) { b[6] = 1; }), "header is damaged"},
        {"no width", with([](auto& b) { PutU32(b, 8, 0); }), "claims 0x16"},
        {"a side beyond the limit", with([](auto& b) { PutU32(b, 8, 100000); }), "at most 8192 a side"},
        {"bytes beyond the limit", with([](auto& b) { PutU32(b, 8, 8000), PutU32(b, 12, 8000); }), "bytes (at most"},
        {"header and data disagree", with([](auto& b) { PutU32(b, 8, 64); }), "its header says"},
        {"no data", std::vector<std::uint8_t>(good.begin(), good.begin() + PackedPicture::HeaderSize), "damaged or truncated"},
        {"data cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 5), "packed picture data is"},
        {"trailing garbage", with([](auto& b) { b.insert(b.end(), {1, 2, 3, 4, 5, 6, 7, 8}); }), "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelBuffer out(2, 2);
        std::string error;
        EXPECT_FALSE(PackedPicture().Decode(c.bytes, out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The 2 x 2 buffer from before must survive the refusal.
        EXPECT_EQ(out.width, 2);
    }

    // A tighter limit of the caller's own is kept as well.
    PixelBuffer out;
    std::string error;
    // The picture is 32 x 16 and takes 2048 bytes, far below the second limit, so the side limit
    // of 16 is what refuses it.
    EXPECT_FALSE(PackedPicture(PictureLimits{16, std::size_t{1} << 20}).Decode(good, out, error));
    EXPECT_NE(error.find("at most 16 a side"), std::string::npos) << error;
}

// Any single damaged byte either fails with a reason or still gives a picture of the header's
// size: never a crash, never a buffer of another size.
TEST(PackedPictureTest, EveryDamagedByteFailsCleanlyOrKeepsTheSize)
{
    const std::vector<std::uint8_t> good = PackedPicture::Encode(Picture(24, 8, 2), 19);
    // Goes through the header and the data alike, flipping the lowest bit, the highest bit or the
    // whole byte at each place.
    for (size_t at = 0; at < good.size(); ++at)
        for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> bytes = good;
            bytes[at] ^= flip;
            PixelBuffer out;
            std::string error;
            if (PackedPicture().Decode(bytes, out, error)) {
                EXPECT_EQ(out.rgba.size(), static_cast<size_t>(out.width) * out.height * 4) << at;
                // The size check above would hold for any header that agrees with itself, so this
                // one also caps the buffer at twice the true 768 bytes.
                EXPECT_LE(out.rgba.size(), static_cast<size_t>(24 * 8 * 4 * 2)) << at;
            } else {
                EXPECT_FALSE(error.empty()) << at;
            }
        }
}

// Textures take packed pictures without a backend codec; a bad one is a logged error.
TEST(PackedPictureTest, TexturesLoadPackedPicturesWithoutABackendCodec)
{
    ImageCodec* before = ImageCodec::Current();
    // With no codec set, a successful load can only come from the packed picture decoder.
    ImageCodec::SetCurrent(nullptr);
    const PixelBuffer source = Picture(5, 4, 3);
    std::vector<std::uint8_t> packed = PackedPicture::Encode(source, 19);
    auto texture = Texture::LoadFromMemory(packed, "items/cup.pix");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 5);
    EXPECT_TRUE(texture->pixels().rgba == source.rgba);

    packed[4] = 9;
    LogCapture log(true);
    EXPECT_EQ(Texture::LoadFromMemory(packed, "items/cup.pix"), nullptr);
    // The message must name the path given to the load and carry the decoder's own reason, and be
    // logged once, not again by each layer.
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot decode items/cup.pix: unknown packed picture format tag 9"), 1);
    ImageCodec::SetCurrent(before);
}

// A large picture comes in bands decoded side by side; they must join into the very picture, and
// a damaged band table is refused like a damaged header.
TEST(PackedPictureTest, LargePicturesComeInBandsThatJoinExactly)
{
    const PixelBuffer source = Picture(800, 701, 4);  // 2.2 MB: banded, the last band shorter
    const std::vector<std::uint8_t> packed = PackedPicture::Encode(source, 3);
    // The cases below patch the band table, so they mean something only if this size really chose
    // the banded layout.
    ASSERT_EQ(packed[4], PackedPicture::FormatRgba8ZstdBands);
    PixelBuffer out;
    std::string error;
    ASSERT_TRUE(PackedPicture().Decode(packed, out, error)) << error;
    EXPECT_TRUE(out.rgba == source.rgba);

    auto with = [&](auto change) {
        std::vector<std::uint8_t> bytes = packed;
        change(bytes);
        return bytes;
    };
    // The rows per band stand at offset 16 and the band lengths follow from 20, four bytes each;
    // the first band's data starts after them.
    const size_t firstFrame = PackedPicture::HeaderSize + 4 + 4UL * PackedPicture::BandCount;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // One row a band would need 701 bands. 200 rows a band make four bands, the last of 101 rows,
    // which no longer fits the stored data. That case has an empty reason, which find matches in
    // any text, so only the refusal itself is checked.
    const Case cases[] = {
        {"no band table", std::vector<std::uint8_t>(packed.begin(), packed.begin() + 18), "band table"},
        {"table cut short", std::vector<std::uint8_t>(packed.begin(), packed.begin() + 24), "band table"},
        {"no rows a band", with([](auto& b) { PutU32(b, 16, 0); }), "damaged band table"},
        {"a band per row (too many)", with([](auto& b) { PutU32(b, 16, 1); }), "damaged band table"},
        {"a band larger than the file", with([](auto& b) { PutU32(b, 20, 0x7FFFFFFF); }), "truncated"},
        {"bands that do not match the rows", with([](auto& b) { PutU32(b, 16, 200); }), ""},
        {"bytes after the last band", with([](auto& b) { b.push_back(0); }), "after its last band"},
        {"a band's data damaged", with([&](auto& b) { b[firstFrame + 1] ^= 0xFF; }), "damaged"},
        {"cut in the last band", std::vector<std::uint8_t>(packed.begin(), packed.end() - 100), "truncated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PixelBuffer kept(2, 2);
        EXPECT_FALSE(PackedPicture().Decode(c.bytes, kept, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(kept.width, 2);
    }
}
