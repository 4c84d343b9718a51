#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zip.h>

#include <cairo.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "ContentValidator.h"
#include "EmojiLibrary.h"
#include "SceneBaker.h"
#include "SceneTheme.h"

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

const baker::SceneTheme& Theme(const std::string& name) {
    for (const auto& t : baker::SceneTheme::All())
        if (t.name == name) return t;
    throw std::runtime_error("no theme " + name);
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::map<std::string, std::string> Unzip(const fs::path& p) {
    std::map<std::string, std::string> files;
    int err = 0;
    zip_t* z = zip_open(p.c_str(), ZIP_RDONLY, &err);
    if (!z) return files;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, i, 0, &st);
        zip_file_t* f = zip_fopen_index(z, i, 0);
        std::string bytes(st.size, '\0');
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        files[st.name] = bytes;
    }
    zip_close(z);
    return files;
}

std::pair<int, int> PngSize(const std::string& bytes) {
    struct Reader {
        const std::string* data;
        size_t pos = 0;
    } reader{&bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            if (r->pos + length > r->data->size()) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(out, r->data->data() + r->pos, length);
            r->pos += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    const std::pair<int, int> size{cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return size;
}

const json* Find(const json& node, const std::string& path) {
    const json* at = &node;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
        const json* next = nullptr;
        if (at->contains("children"))
            for (const auto& child : (*at)["children"])
                if (child.value("name", "") == name) next = &child;
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

const json* Component(const json& node, const std::string& type) {
    if (!node.contains("components")) return nullptr;
    for (const auto& c : node["components"])
        if (c.value("type", "") == type && c.contains("fields")) return &c["fields"];
    return nullptr;
}

class SceneBakerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        emoji = new baker::EmojiLibrary();
        ASSERT_TRUE(emoji->Open(SEEKCOZY_EMOJI_FONT)) << emoji->Error();
        ASSERT_TRUE(emoji->Preload(baker::SceneBaker::WordsFor(Theme("Attic")))) << emoji->Error();
        dir = fs::temp_directory_path() / ("seekcozy_bake_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    static void TearDownTestSuite() {
        delete emoji;
        fs::remove_all(dir);
    }
    static fs::path Bake(uint64_t seed, const std::string& file) {
        const baker::SceneBaker baker(*emoji, seed);
        const auto r = baker.Bake(Theme("Attic"), {{1, 0}, {2, 2}}, (dir / file).string(), "");
        EXPECT_TRUE(r.ok) << r.error;
        return dir / file;
    }
    static baker::EmojiLibrary* emoji;
    static fs::path dir;
};

baker::EmojiLibrary* SceneBakerTest::emoji = nullptr;
fs::path SceneBakerTest::dir;

}  // namespace

TEST_F(SceneBakerTest, SameSeedSameBytesOtherSeedOtherPicture) {
    const std::string a = ReadAll(Bake(7, "a")), b = ReadAll(Bake(7, "b")), c = ReadAll(Bake(8, "c"));
    ASSERT_GT(a.size(), 100000u);
    EXPECT_TRUE(a == b) << "two bakes with one seed differ";
    EXPECT_FALSE(a == c) << "another seed should give another picture";
}

// What the level code relies on in a bundle: the manager's fields, every reference resolving, sprites present,
// items on the picture with outlines of at most 40 corners inside their sprites.
static void CheckBundle(const std::map<std::string, std::string>& files, const std::string& sceneName) {
    SCOPED_TRACE(sceneName);
    ASSERT_TRUE(files.count("scene.json"));
    const json scene = json::parse(files.at("scene.json"));
    EXPECT_EQ(scene["name"], sceneName);
    const json* manager = Component(scene, "HOGameSceneManager");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ((*manager)["SceneWidth"], 2048);
    EXPECT_EQ((*manager)["SceneHeight"], 1536);
    const json* camera = Find(scene, (*manager)["hogCamera"]["ref"]);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->at("transform")["position"][0], 1024);
    EXPECT_EQ(camera->at("transform")["position"][1], 768);
    EXPECT_EQ(PngSize(files.at("background.png")), std::make_pair(2048, 1536));
    const json* background = Find(scene, (*manager)["backgroundItem"]["ref"]);
    ASSERT_NE(background, nullptr);
    ASSERT_NE(Component(*background, "HOGameBackground"), nullptr);
    ASSERT_NE(Component(*background, "PolygonCollider2D"), nullptr);

    ASSERT_EQ((*manager)["hiddenItems"].size(), 30u);
    EXPECT_GE((*manager)["passiveItems"].size(), 20u);
    EXPECT_GE((*manager)["patchItems"].size(), 1u);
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
        const auto [w, h] = PngSize(files.at((*sprite)["sprite"]));
        EXPECT_EQ((*sprite)["pivot"], json::array({0, 0}));
        // on the picture, and the outline inside the sprite with at most 40 corners
        const double x = item->at("transform")["position"][0], y = item->at("transform")["position"][1];
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
        EXPECT_LE(x + w, 2048);
        EXPECT_LE(y + h, 1536);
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
        if (hidden->contains("patchItemGO")) {
            ++withPatch;
            const json* patch = Find(scene, (*hidden)["patchItemGO"]["ref"]);
            ASSERT_NE(patch, nullptr);
            EXPECT_NE(Component(*patch, "HOGameHiddenItemPatch"), nullptr);
            // the cover overlaps its object, drawn above it, without hiding all of it
            const json* patchSprite = Component(*patch, "SpriteRenderer");
            ASSERT_NE(patchSprite, nullptr);
            const auto [pw, ph] = PngSize(files.at((*patchSprite)["sprite"]));
            const double px = patch->at("transform")["position"][0], py = patch->at("transform")["position"][1];
            const double ox = std::max(0.0, std::min(x + w, px + pw) - std::max(x, px));
            const double oy = std::max(0.0, std::min(y + h, py + ph) - std::max(y, py));
            EXPECT_GT(ox * oy, 0.05 * w * h) << path;
            EXPECT_LT(ox * oy, 0.95 * w * h) << path;
            EXPECT_GT((*patchSprite)["sortingOrder"].get<int>(), (*sprite)["sortingOrder"].get<int>()) << path;
        }
    }
    EXPECT_EQ(withPatch, static_cast<int>((*manager)["patchItems"].size()));
    // every hidden item can be seen and tapped on every screen shape, none under the level HUD's bars
    for (const auto& error : baker::ContentValidator::ItemsUnderHud(sceneName, files.at("scene.json"))) ADD_FAILURE() << error;
}

TEST_F(SceneBakerTest, BundleHoldsAConsistentSceneTemplate) { CheckBundle(Unzip(Bake(7, "attic")), "Attic"); }

TEST(ShippedBundles, EverySceneIsAConsistentTemplate) {
    const fs::path dir = fs::path(SEEKCOZY_CONTENT_DIR) / "bundles" / "crimescenes";
    for (const auto& theme : baker::SceneTheme::All()) {
        const fs::path bundle = dir / baker::SceneBaker::BundleName(theme.name);
        ASSERT_TRUE(fs::exists(bundle)) << bundle;
        CheckBundle(Unzip(bundle), theme.name);
    }
}
