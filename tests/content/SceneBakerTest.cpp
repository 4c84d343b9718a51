/*
 * Checks baked scenes in two forms: Attic bundles baked afresh into a temporary directory, and the
 * bundles found in the content directory. Small helpers unzip a bundle into a map from entry name
 * to bytes, walk scene.json by object name and decode the packed pictures; CheckBundle and the
 * search survey build on them. The fixture shares one emoji library, one directory and the result
 * of the latest bake, so a test has to call Bake before it reads that result. The remaining tests
 * need no bundle and check the packed picture format, the object size table and the themes
 * themselves.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zip.h>

#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <cstring>
#include <sstream>
#include <unistd.h>

#include "ContentValidator.h"
#include "EmojiLibrary.h"
#include "ObjectSizes.h"
#include "RoomPainter.h"
#include "Rng.h"
#include "SceneBaker.h"
#include "SceneSurvey.h"
#include "SceneTheme.h"
#include "VectorArt.h"
#include "Image.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/PackedPicture.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Returns a reference to the entry in the theme list, not a copy. An unknown name throws, which
// gtest reports as a failure of the running test.
const baker::SceneTheme& Theme(const std::string& name) {
    for (const auto& t : baker::SceneTheme::All())
        if (t.name == name) return t;
    throw std::runtime_error("no theme " + name);
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error, so the caller has to check the size.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads the whole archive into memory. One that cannot be opened gives an empty map, which is why
// callers assert that scene.json is present before they use at().
std::map<std::string, std::string> Unzip(const fs::path& p) {
    std::map<std::string, std::string> files;
    int err = 0;
    zip_t* z = zip_open(p.c_str(), ZIP_RDONLY, &err);
    if (!z) return files;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, i, 0, &st);
        zip_file_t* f = zip_fopen_index(z, i, 0);
        // The size is the uncompressed length, so the buffer has room for the whole entry in a
        // single read.
        std::string bytes(st.size, '\0');
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        files[st.name] = bytes;
    }
    zip_close(z);
    return files;
}

// The size of a packed scene picture, (0, 0) when it does not decode.
std::pair<int, int> PictureSize(const std::string& bytes) {
    eng::PixelBuffer pixels;
    std::string error;
    eng::PackedPicture decoder;
    if (!decoder.Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, pixels, error)) {
        ADD_FAILURE() << error;
        // The failure is already recorded here; the zero size lets the caller carry on and fail
        // its own comparison too.
        return {0, 0};
    }
    return {pixels.width, pixels.height};
}

// Follows a slash-separated path one child name at a time, starting below node: "Items/x" looks
// for Items among node's children, then for x among the children of Items. An empty path gives
// node itself, and a missing step gives null. The result points into node's document, which must
// outlive it.
const json* Find(const json& node, const std::string& path) {
    const json* at = &node;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
        const json* next = nullptr;
        // The search does not stop at a match, so of several siblings with one name the last is
        // taken.
        if (at->contains("children"))
            for (const auto& child : (*at)["children"])
                if (child.value("name", "") == name) next = &child;
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

// Gives the fields of the first component of this type, pointing into the node. A component
// without fields is passed over, so null means either that the type is absent or that it has no
// fields.
const json* Component(const json& node, const std::string& type) {
    if (!node.contains("components")) return nullptr;
    for (const auto& c : node["components"])
        if (c.value("type", "") == type && c.contains("fields")) return &c["fields"];
    return nullptr;
}

// Everything here is static because gtest makes a new fixture object for each test, while the
// suite set-up runs once before the first of them.
class SceneBakerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        emoji = new baker::EmojiLibrary();
        ASSERT_TRUE(emoji->Open(SEEKCOZY_EMOJI_FONT)) << emoji->Error();
        std::map<std::string, baker::Image> clipart;
        std::string error;
        ASSERT_TRUE(baker::VectorArt::Render(SEEKCOZY_CLIPART_DIR, clipart, error)) << error;
        // The rendered clipart joins the library under its words before the Attic words are
        // preloaded. Attic is the only theme this fixture bakes, so a test that bakes another
        // would need that theme's words preloaded as well.
        for (auto& [word, picture] : clipart) emoji->Adopt(word, std::move(picture));
        ASSERT_TRUE(emoji->Preload(baker::SceneBaker::WordsFor(Theme("Attic")))) << emoji->Error();
        // The process id keeps two test runs on one machine out of each other's directory.
        dir = fs::temp_directory_path() / ("seekcozy_bake_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    static void TearDownTestSuite() {
        delete emoji;
        fs::remove_all(dir);
    }
    // Bakes Attic with the given seed and replaces last with the result. A failed bake is reported
    // but the path is still returned, so the caller must cope with a file that may not be there.
    static fs::path Bake(uint64_t seed, const std::string& file) {
        const baker::SceneBaker baker(*emoji, seed);
        last = baker.Bake(Theme("Attic"), {{1, 0}, {2, 2}}, (dir / file).string(), "");
        EXPECT_TRUE(last.ok) << last.error;
        return dir / file;
    }
    // Belongs to whichever Bake call came last, in this test or an earlier one; a test that reads
    // it bakes first.
    static baker::SceneBaker::Result last;
    static baker::EmojiLibrary* emoji;
    static fs::path dir;
};

baker::EmojiLibrary* SceneBakerTest::emoji = nullptr;
baker::SceneBaker::Result SceneBakerTest::last;
fs::path SceneBakerTest::dir;

}  // namespace

TEST_F(SceneBakerTest, SameSeedSameBytesOtherSeedOtherPicture) {
    // Each bake goes to a file of its own, so equal bytes cannot come from reading one file twice.
    const std::string a = ReadAll(Bake(7, "a")), b = ReadAll(Bake(7, "b")), c = ReadAll(Bake(8, "c"));
    // Without this floor, two missing files would both read as empty strings and pass as equal.
    ASSERT_GT(a.size(), 100000u);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both bundles, each over 100000
    // bytes, on a mismatch.
    EXPECT_TRUE(a == b) << "two bakes with one seed differ";
    EXPECT_FALSE(a == c) << "another seed should give another picture";
}

// What the level code relies on in a bundle: the manager's fields, every reference resolving, sprites present,
// items on the picture with outlines of at most 40 corners inside their sprites.
static void CheckBundle(const std::map<std::string, std::string>& files, const std::string& sceneName) {
    SCOPED_TRACE(sceneName);
    // The assertions return from this function only, so a caller looping over scenes goes on to
    // the next one.
    ASSERT_TRUE(files.count("scene.json"));
    const json scene = json::parse(files.at("scene.json"));
    EXPECT_EQ(scene["name"], sceneName);
    EXPECT_EQ(scene.value("story", ""), Theme(sceneName).story);
    const json* manager = Component(scene, "HOGameSceneManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ((*manager)["SceneWidth"], 2048);
    EXPECT_EQ((*manager)["SceneHeight"], 1536);
    // References are stored as paths of object names from the scene root, which is the form Find
    // takes.
    const json* camera = Find(scene, (*manager)["hogCamera"]["ref"]);
    ASSERT_NE(camera, nullptr);
    // The camera stands at the centre of the picture: 2048 / 2 is 1024 and 1536 / 2 is 768.
    EXPECT_EQ(camera->at("transform")["position"][0], 1024);
    EXPECT_EQ(camera->at("transform")["position"][1], 768);
    EXPECT_EQ(PictureSize(files.at("background.pix")), std::make_pair(2048, 1536));
    const json* background = Find(scene, (*manager)["backgroundItem"]["ref"]);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(Component(*background, "HOGameBackground"), nullptr);
    ASSERT_NE(Component(*background, "PolygonCollider2D"), nullptr);

    ASSERT_EQ((*manager)["hiddenItems"].size(), 30u);
    EXPECT_GE((*manager)["passiveItems"].size(), 20u);
    EXPECT_GE((*manager)["patchItems"].size(), 1u);
    // Counts the hidden items that name a cover, to be compared with the manager's own list of
    // covers after the loop.
    int withPatch = 0;
    for (const auto& ref : (*manager)["hiddenItems"]) {
        const std::string path = ref["ref"];
        const json* item = Find(scene, path);
        ASSERT_NE(item, nullptr) << path;
        const json* hidden = Component(*item, "HOGameHiddenItem");
        const json* sprite = Component(*item, "SpriteRenderer");
        const json* collider = Component(*item, "PolygonCollider2D");
        ASSERT_TRUE(hidden && sprite && collider) << path;
        const std::string name = (*hidden)["itemName"];
        EXPECT_EQ(path.find("Items/" + name + "_"), 0u) << "object name starts with its item word";
        ASSERT_TRUE(files.count((*sprite)["sprite"])) << (*sprite)["sprite"];
        const auto [w, h] = PictureSize(files.at((*sprite)["sprite"]));
        // With the pivot at (0, 0) the position is the sprite's lower left corner, so the sprite
        // spans x to x + w and y to y + h. The bounds and overlap checks below depend on this.
        EXPECT_EQ((*sprite)["pivot"], json::array({0, 0}));
        // on the picture, and the outline inside the sprite with at most 40 corners
        const double x = item->at("transform")["position"][0], y = item->at("transform")["position"][1];
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, 2048);
        EXPECT_LE(y + h, 1536);
        // Summed over all paths of the outline: two paths of 20 corners pass, while 21 and 20 do
        // not, although each is short by itself.
        size_t vertices = 0;
        for (const auto& p : (*collider)["paths"]) {
            EXPECT_GE(p.size(), 3u);
            vertices += p.size();
            for (const auto& v : p) {
                EXPECT_GE(v[0].get<double>(), 0);
                EXPECT_LE(v[0].get<double>(), w);
                EXPECT_GE(v[1].get<double>(), 0);
                EXPECT_LE(v[1].get<double>(), h);
            }
        }
        EXPECT_GE(vertices, 3u) << path;
        EXPECT_LE(vertices, 40u) << path;
        // A cover is optional, but once named it must resolve to an object that carries the patch
        // component.
        if (hidden->contains("patchItemGO")) {
            ++withPatch;
            const json* patch = Find(scene, (*hidden)["patchItemGO"]["ref"]);
            ASSERT_NE(patch, nullptr);
            EXPECT_NE(Component(*patch, "HOGameHiddenItemPatch"), nullptr);
            // the cover overlaps its object, drawn above it, without hiding all of it
            const json* patchSprite = Component(*patch, "SpriteRenderer");
            ASSERT_NE(patchSprite, nullptr);
            const auto [pw, ph] = PictureSize(files.at((*patchSprite)["sprite"]));
            const double px = patch->at("transform")["position"][0], py = patch->at("transform")["position"][1];
            // Width shared by the two rectangles. An item from 100 to 180 and a cover from 150 to
            // 250 share 180 - 150 = 30 columns. The floor at zero matters because two negative
            // extents would multiply into a positive area.
            const double ox = std::max(0.0, std::min(x + w, px + pw) - std::max(x, px));
            const double oy = std::max(0.0, std::min(y + h, py + ph) - std::max(y, py));
            // Both limits compare sprite rectangles, not visible pixels: the shared area must lie
            // between 5% and 95% of the item's rectangle.
            EXPECT_GT(ox * oy, 0.05 * w * h) << path;
            EXPECT_LT(ox * oy, 0.95 * w * h) << path;
            EXPECT_GT((*patchSprite)["sortingOrder"].get<int>(), (*sprite)["sortingOrder"].get<int>()) << path;
        }
    }
    // A cover listed by the manager but named by no hidden item, or the reverse, makes the two
    // counts differ.
    EXPECT_EQ(withPatch, static_cast<int>((*manager)["patchItems"].size()));
    // every hidden item can be seen and tapped on every screen shape, none under the level HUD's bars
    for (const auto& error : baker::ContentValidator::ItemsUnderHud(sceneName, files.at("scene.json"))) ADD_FAILURE() << error;
}

TEST_F(SceneBakerTest, BundleHoldsAConsistentSceneTemplate) { CheckBundle(Unzip(Bake(7, "attic")), "Attic"); }

TEST(ShippedBundles, EverySceneIsAConsistentTemplate) {
    // The loop below takes its bundle names from the theme list, so a theme without a bundle
    // fails, while a bundle without a theme goes unnoticed.
    const fs::path dir = fs::path(SEEKCOZY_CONTENT_DIR) / "bundles" / "crimescenes";
    for (const auto& theme : baker::SceneTheme::All()) {
        const fs::path bundle = dir / baker::SceneBaker::BundleName(theme.name);
        ASSERT_TRUE(fs::exists(bundle)) << bundle;
        CheckBundle(Unzip(bundle), theme.name);
    }
}

// The baker writes scene pictures packed from the pixels its PNGs held: a level must look the same
// whichever format shipped. Every alpha with colours from none to full, and an opaque picture.
TEST(PackedScenePictures, HoldTheVeryPixelsTheirPngHeld) {
    eng::SdlImageCodec png;
    auto check = [&](cairo_surface_t* surface, const char* what) {
        SCOPED_TRACE(what);
        std::vector<uint8_t> pngBytes;
        // Cairo hands over the PNG in chunks through a C callback. The lambda captures nothing, so
        // that it converts to a plain function pointer, and reaches the vector through the closure
        // argument.
        cairo_surface_write_to_png_stream(
            surface,
            [](void* closure, const unsigned char* data, unsigned int length) {
                auto* out = static_cast<std::vector<uint8_t>*>(closure);
                out->insert(out->end(), data, data + length);
                return CAIRO_STATUS_SUCCESS;
            },
            &pngBytes);
        eng::PixelBuffer fromPng, fromPacked;
        std::string error;
        ASSERT_TRUE(png.Decode(pngBytes, fromPng, error)) << error;
        eng::PackedPicture packed;
        // Both sides are compared as straight RGBA, so the premultiplied surface is converted
        // before it is packed; the PNG decoder supplies the reference.
        ASSERT_TRUE(packed.Decode(eng::PackedPicture::Encode(baker::Image::StraightPixels(surface), 19), fromPacked, error))
            << error;
        // Equal sizes come first because the loop below indexes both buffers by the length of one.
        ASSERT_EQ(fromPacked.width, fromPng.width);
        ASSERT_EQ(fromPacked.height, fromPng.height);
        // Differences are counted and not expected byte by byte, so a broken format gives one
        // failure instead of thousands.
        size_t differing = 0;
        for (size_t i = 0; i < fromPng.rgba.size(); ++i)
            differing += static_cast<unsigned long>(fromPng.rgba[i] != fromPacked.rgba[i]);
        EXPECT_EQ(differing, 0u);
    };
    for (const cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
        // A width of 256 gives each alpha from 0 to 255 a column of its own, and the rows vary the
        // colours over it.
        cairo_surface_t* s = cairo_image_surface_create(format, 256, 48);
        // Cairo requires a flush before its pixel memory is touched directly and a mark_dirty
        // after the writes.
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 256; ++x) {
                const uint32_t a = format == CAIRO_FORMAT_RGB24 ? 255 : static_cast<uint32_t>(x);
                // premultiplied: no channel above alpha
                const uint32_t r = a * y / 47, g = a * (47 - y) / 47, b = (a * ((x * 7 + y * 13) % 256)) / 255;
                // The stride is in bytes, so the row is found before the cast to 32-bit pixels. In
                // the alpha format, x 100 on row 47 gives alpha 100, red 100, green 0 and blue 100
                // * 31 / 255 = 12, none of them above alpha.
                reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x] =
                    a << 24 | r << 16 | g << 8 | b;
            }
        cairo_surface_mark_dirty(s);
        check(s, format == CAIRO_FORMAT_RGB24 ? "opaque" : "every alpha");
        cairo_surface_destroy(s);
    }
}

// Nothing floats: every object stands on one of the room's surfaces, the big ones on the floor, and clutter is as
// big as what it is, scaled by how far back it stands.
TEST_F(SceneBakerTest, ObjectsRestOnSurfacesAtTheirPerspectiveSize) {
    Bake(7, "resting");
    const auto& layout = last.layout;
    ASSERT_GT(last.resting.size(), 90u);
    for (const auto& r : last.resting) {
        SCOPED_TRACE(r.word);
        // The support is an index into the layout's surfaces, so both bounds are asserted before
        // it is used.
        ASSERT_GE(r.support, 0);
        ASSERT_LT(r.support, static_cast<int>(layout.supports.size()));
        const auto& sup = layout.supports[r.support];
        EXPECT_GE(r.x, sup.x0);
        EXPECT_LE(r.x, sup.x1);
        // The back and front rows may come in either order, hence min and max; one pixel is
        // allowed for rounding.
        EXPECT_GE(r.y, std::min(sup.yBack, sup.yFront) - 1);
        EXPECT_LE(r.y, std::max(sup.yBack, sup.yFront) + 1);
        // The floor's side limits depend on the row, so the surface's own x range is not enough
        // there.
        if (sup.floor) {
            EXPECT_GT(r.x, layout.FloorLeft(r.y));
            EXPECT_LT(r.x, layout.FloorRight(r.y));
        }
        const auto range = baker::ObjectSizes::For(r.word);
        if (range.noShelf) {
            EXPECT_FALSE(sup.shelf);
        }
        // The size and floor-only rules below hold for clutter; hidden objects are held only to
        // the placement checks above.
        if (r.hidden) continue;
        if (range.floorOnly) {
            EXPECT_TRUE(sup.floor);
        }
        // On the floor an object's own row tells how far back it stands. On a raised surface its
        // height says nothing about depth, so the surface's depth row is used.
        const double row = sup.floor ? r.y : sup.depthRow;
        // Grows from 0.74 at the foot of the back wall to 1.16 at the bottom of the picture.
        // Halfway down it is 0.74 + 0.42 * 0.5 = 0.95, so an object with a range of 100 to 200 may
        // be drawn 95 to 190 large, unless the tap size is greater.
        const double perspective = std::clamp(0.74 + 0.42 * (row - layout.backBottom) / (layout.height - layout.backBottom), 0.74, 1.16);
        // small things are enlarged to the tap size, and no further
        EXPECT_GE(r.size, std::max(baker::ObjectSizes::kMinTapSize, range.lo * perspective) - 0.5);
        EXPECT_LE(r.size, std::max(baker::ObjectSizes::kMinTapSize, range.hi * perspective) + 0.5);
    }
}

// The size table keeps the order of real things: a die under a mug under a kettle under a chair, and the smallest
// still at least the tap size once drawn.
TEST(ObjectSizes, FollowRealSizes) {
    // Only neighbours are compared, which is enough to put the whole list in order.
    const char* ordered[] = {"dice", "key", "mug", "teapot", "chair", "bicycle"};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        SCOPED_TRACE(ordered[i]);
        // Real sizes must differ strictly, while the pixel sizes may tie but never swap.
        EXPECT_LT(baker::ObjectSizes::Centimetres(ordered[i]), baker::ObjectSizes::Centimetres(ordered[i + 1]));
        EXPECT_LE(baker::ObjectSizes::PixelsFor(baker::ObjectSizes::Centimetres(ordered[i])),
                  baker::ObjectSizes::PixelsFor(baker::ObjectSizes::Centimetres(ordered[i + 1])));
    }
    // The unadjusted size of the smallest word lies below the tap size, so the enlargement does
    // apply to it.
    EXPECT_LT(baker::ObjectSizes::PixelsFor(baker::ObjectSizes::Centimetres("dice")), baker::ObjectSizes::kMinTapSize);
    EXPECT_TRUE(baker::ObjectSizes::For("chair").floorOnly);
    EXPECT_FALSE(baker::ObjectSizes::For("mug").noShelf);
    // every word a scene uses has a real size
    for (const auto& t : baker::SceneTheme::All()) {
        for (const auto& w : t.hidden) EXPECT_TRUE(baker::ObjectSizes::Knows(w)) << t.name << ": " << w;
        for (const auto& w : t.clutter) EXPECT_TRUE(baker::ObjectSizes::Knows(w)) << t.name << ": " << w;
    }
}

// Every scene is a place of its own: its own room plan, palette and story, lamps and evidence markers, and clutter
// that never copies one of its hidden objects (tapping the copy would count as a miss).
TEST(SceneThemes, TwentyDistinctCrimeScenes) {
    const auto& themes = baker::SceneTheme::All();
    EXPECT_GE(themes.size(), 20u);
    // Sets drop duplicates, so a set as large as the theme list at the end proves that no two
    // themes share a value.
    std::set<std::string> names, stories;
    std::set<int> recipes;
    for (const auto& t : themes) {
        SCOPED_TRACE(t.name);
        names.insert(t.name);
        stories.insert(t.story);
        recipes.insert(static_cast<int>(t.recipe));
        EXPECT_GT(t.story.size(), 20u);
        const std::set<std::string> hidden(t.hidden.begin(), t.hidden.end());
        EXPECT_EQ(hidden.size(), t.hidden.size()) << "a hidden word twice";
        EXPECT_GE(t.clutter.size(), static_cast<size_t>(baker::SceneSurvey::kMinKinds));
        for (const auto& w : t.clutter) EXPECT_FALSE(hidden.count(w)) << w << " is hidden and clutter";
        // The rest of the loop checks only minimum counts in the plan, for this one seed.
        baker::Rng rng(1, t.name);
        const auto layout = baker::RoomPainter::Plan(t, rng);
        EXPECT_GE(layout.markers.size(), 3u);
        EXPECT_GE(layout.lamps.size(), 1u);
        EXPECT_GE(layout.supports.size(), 3u);
    }
    EXPECT_EQ(names.size(), themes.size());
    EXPECT_EQ(stories.size(), themes.size());
    EXPECT_EQ(recipes.size(), themes.size());
}

namespace {

// Like PictureSize, but keeps the pixels. A picture that does not decode records a failure and
// gives a 1 by 1 image, so the survey still has something to measure.
baker::Image Decode(const std::string& bytes) {
    eng::PixelBuffer pixels;
    std::string error;
    eng::PackedPicture decoder;
    if (!decoder.Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, pixels, error)) {
        ADD_FAILURE() << error;
        return baker::Image(1, 1);
    }
    // straight RGBA bytes into the premultiplied pixels the survey reads
    baker::Image img(pixels.width, pixels.height);
    // The pixels are written directly, so the writes stay between Flush and MarkDirty.
    img.Flush();
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            // The source rows are packed without padding, four bytes a pixel, whereas the target
            // below steps by its own stride.
            const uint8_t* p = &pixels.rgba[(static_cast<size_t>(y) * pixels.width + x) * 4];
            const uint32_t a = p[3];
            // Each colour is scaled by alpha with the fraction dropped: 200 at alpha 128 becomes
            // 25600 / 255 = 100.
            img.Pixels()[y * img.StridePixels() + x] = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
        }
    img.MarkDirty();
    return img;
}

}  // namespace

// The search is worth it in every shipped scene: dense clutter of many kinds with few repeats, as much up high as low
// down, everything resting on a surface, distractors and lookalikes at every object, hard objects much smaller on
// screen than easy ones, the harder sets partly covered, some objects needing a zoom.
TEST(ShippedBundles, EverySceneIsHardEnoughToSearch) {
    const fs::path dir = fs::path(SEEKCOZY_CONTENT_DIR) / "bundles" / "crimescenes";
    for (const auto& theme : baker::SceneTheme::All()) {
        SCOPED_TRACE(theme.name);
        const auto files = Unzip(dir / baker::SceneBaker::BundleName(theme.name));
        ASSERT_TRUE(files.count("scene.json"));
        const json scene = json::parse(files.at("scene.json"));
        std::vector<baker::Image> images;
        // Each object keeps a pointer into this vector, so it must not reallocate while it is
        // filled. The 400 places have to cover the sprites of all three groups together.
        images.reserve(400);
        std::vector<baker::SceneSurvey::Object> objects;
        // The group decides an object's kind, except that a hidden-item component takes precedence
        // over it.
        for (const char* group : {"Items", "Passive", "Patches"}) {
            const json* node = Find(scene, group);
            ASSERT_NE(node, nullptr);
            for (const auto& child : node->value("children", json::array())) {
                const json* sprite = Component(child, "SpriteRenderer");
                ASSERT_NE(sprite, nullptr);
                // A sprite name missing from the bundle makes at() throw, which ends the test
                // there.
                images.push_back(Decode(files.at((*sprite)["sprite"])));
                baker::SceneSurvey::Object o;
                const std::string name = child["name"];
                o.image = &images.back();
                o.left = child["transform"]["position"][0];
                // Scene positions count up from the bottom and the survey counts down from the
                // top. A sprite 80 high at y 600 has its top at 1536 - 680 = 856.
                o.top = 1536.0 - (child["transform"]["position"][1].get<double>() + o.image->Height());
                o.order = (*sprite)["sortingOrder"];
                if (const json* hidden = Component(child, "HOGameHiddenItem")) {
                    o.kind = baker::SceneSurvey::Kind::Hidden;
                    o.word = (*hidden)["itemName"];
                    o.difficulty = (*hidden)["standardGroup"];
                    // The layouts are read from the object's name, which may carry more than one:
                    // "ticket_item01_diff2_layout_0" belongs to layout 0 only.
                    for (int l = 0; l < 3; ++l)
                        if (name.find("_layout_" + std::to_string(l)) != std::string::npos) o.layouts.push_back(l);
                } else if (std::string(group) == "Patches") {
                    o.kind = baker::SceneSurvey::Kind::Patch;
                } else {
                    // Within the Passive group the name prefix separates clutter from front
                    // pieces. The word starts at index 11, after the eight characters of
                    // "passive_", a two-digit number and an underscore, so a number of another
                    // width would shift it.
                    o.kind = name.rfind("passive_", 0) == 0 ? baker::SceneSurvey::Kind::Clutter : baker::SceneSurvey::Kind::Front;
                    // "passive_07_mug": the word after the number
                    if (o.kind == baker::SceneSurvey::Kind::Clutter && name.size() > 11) o.word = name.substr(11);
                }
                objects.push_back(o);
            }
        }
        // the surfaces of the room as the bake planned it from the same seed
        baker::Rng roomRng(SEEKCOZY_BAKE_SEED, theme.name);
        // The plan has to repeat the bake's random draws from a fresh generator. With another seed
        // the surfaces could lie elsewhere, and objects that rest properly would count as off
        // surface.
        const auto layout = baker::RoomPainter::Plan(theme, roomRng);
        std::vector<baker::SceneSurvey::Surface> surfaces;
        for (const auto& sup : layout.supports) surfaces.push_back({sup.x0, sup.x1, sup.yBack, sup.yFront});
        const auto figures = baker::SceneSurvey::Measure(objects, &surfaces);
        EXPECT_EQ(figures.offSurface, 0);
        // Printed for scenes that pass as well, so the figures can be compared across themes.
        std::printf("%-17s %s\n", theme.name.c_str(), baker::SceneSurvey::Summary(figures).c_str());
        EXPECT_EQ(figures.items.size(), 30u);
        // Every shortfall becomes a failure of its own, and the loop still goes on to the
        // remaining scenes.
        for (const auto& line : baker::SceneSurvey::Shortfalls(theme.name, figures)) ADD_FAILURE() << line;
    }
}
