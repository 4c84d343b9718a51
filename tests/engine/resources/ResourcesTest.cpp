/*
 * Checks the loading of bundles and loose resources from the files on disk to the objects built
 * from them. Tests write their own content below a temporary data directory, either as zipped
 * bundles or as plain files under resources, and load it back through AssetBundle or Resources.
 * Two small component types take up the JSON fields, so a test can see what the loader made of
 * sprites, numbers, paths and references. Asynchronous loads finish in a tick of the fixture's
 * engine. Faults are judged by the returned objects together with the number of captured log
 * lines, so an extra or a lost message fails a test too.
 */
#include "engine/Engine.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/render/PackedPicture.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/BundleWriter.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Stand-ins for the sprite and item components the real libraries register.
struct Picture : eng::Component {
    // Null when the picture could not be loaded; the tests use this to tell a lost picture from a
    // lost template.
    std::shared_ptr<eng::Texture> texture;
    eng::Color color;
    int order = 0;
    // Tells a template from a live copy: 0 on what a bundle hands out, 1 after Instantiate.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

struct Item : eng::Component {
    std::string itemName;
    // A list of outlines, each a list of points; kScene gives one outline with three points.
    std::vector<std::vector<eng::Vector2>> paths;
    // Filled from the "ref" paths in the JSON. A reference whose target is not found stays empty
    // and tests as false.
    eng::Ref<eng::GameObject> patch;
    eng::Ref<Picture> picture;
    std::vector<eng::Ref<eng::Transform>> spots;
};

void RegisterTypes()
{
    // The string is what "type" holds in the JSON, and the lambda copies the fields into the new
    // component. The second argument of a getter is the value kept when the field cannot be used:
    // a sortingOrder of "high" leaves 0.
    eng::ComponentRegistry::Register<Picture>("Picture", [](Picture& p, const eng::FieldReader& f) {
        p.texture = f.GetTexture("sprite");
        p.color = f.GetColor("color", eng::Color::white());
        p.order = f.GetInt("sortingOrder", 0);
    });
    eng::ComponentRegistry::Register<Item>("Item", [](Item& i, const eng::FieldReader& f) {
        i.itemName = f.GetString("itemName");
        i.paths = f.GetPaths("paths");
        // The reference is handed over to be filled rather than returned, because its target may
        // sit further down the tree: the Item on the root names Items/Cup/Patch, a grandchild.
        f.GetRef("patch", i.patch);
        f.GetRef("picture", i.picture);
        f.GetRefs("spots", i.spots);
    });
}

// Goes through a file because the codec is asked to write to a path, then reads the bytes back. It
// needs the data directory and the image codec that SetUp puts in place, and a second call
// overwrites the same tmp.png. A failed write is an EXPECT, since ASSERT cannot be used in a
// function that returns a value.
std::vector<uint8_t> Png(int w, int h)
{
    eng::PixelBuffer pixels(w, h);
    // A pattern that varies from byte to byte and wraps at 256: byte 36 is 252, byte 37 is 259 -
    // 256 = 3.
    for (size_t i = 0; i < pixels.rgba.size(); ++i)
        pixels.rgba[i] = static_cast<uint8_t>(i * 7);
    const std::string file = eng::Paths::Join(eng::Paths::DataDir(), "tmp.png");
    std::string error;
    EXPECT_TRUE(eng::ImageCodec::Current()->WritePng(file, pixels, error)) << error;
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The common fixture scene. References come in two forms, from below the root (Items/Cup) and
// starting with the root's own name (Kitchen/Items/Cup). The sprite name has to match the entry
// WriteBundle adds, and the mirrored scale and the inactive Patch are there to be checked after
// loading.
const char* kScene = R"({
  "name": "Kitchen",
  "transform": { "position": [1024, 768, 0] },
  "components": [ { "type": "Item", "fields": {
      "itemName": "cup",
      "paths": [ [ [0, 0], [10, 0], [10, 10] ] ],
      "patch": { "ref": "Items/Cup/Patch" },
      "picture": { "ref": "Kitchen/Items/Cup" },
      "spots": [ { "ref": "Items" }, { "ref": "Items/Cup" } ] } } ],
  "children": [
    { "name": "Items", "children": [
      { "name": "Cup", "transform": { "position": [10, 20, -1], "rotation": [0, 0, 45], "scale": [-1, 1, 1] },
        "components": [ { "type": "Picture", "fields": { "sprite": "cup.png", "color": [1, 0.5, 0.25, 1], "sortingOrder": 7 } } ],
        "children": [ { "name": "Patch", "active": false } ] } ] }
  ]
})";

// Gives a test a fresh static state and a content directory of its own, with helpers that fill it.
class ResourcesTest : public ::testing::Test {
protected:
    // The order matters: the content path is built from the temporary directory, and the codec has
    // to be installed before a test calls Png. The component types are registered after the reset,
    // so they belong to the state the test starts with.
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        dataDir = eng::Paths::UseTemporaryDataDir();
        content = eng::Paths::Join(dataDir, "content");
        eng::Paths::SetContentDir(content);
        eng::SdlImageCodec::InstallShared();
        RegisterTypes();
    }
    void TearDown() override
    {
        eng::StaticState::ResetAll();
        // With an error code remove_all reports a failure instead of throwing, so a leftover
        // directory does not fail the test.
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    // Returns the full path to pass to LoadFromFile. Writing the same name again replaces the
    // file, which lets a loop start from an undamaged bundle in each round. Pass false for
    // withImage when the scene is broken and the picture would not matter.
    std::string WriteBundle(const std::string& name, const std::string& scene, bool withImage = true)
    {
        eng::BundleWriter writer;
        writer.AddText("scene.json", scene);
        if (withImage)
            writer.Add("cup.png", Png(6, 4));
        const std::string path = content + "/bundles/" + name;
        EXPECT_TRUE(writer.Write(path));
        return path;
    }
    void WriteText(const std::string& rel, const std::string& text)
    {
        const fs::path p = fs::path(content) / "resources" / rel;
        // An ofstream does not create missing folders, so the parents of rel are made first.
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    std::string dataDir, content;
    // As a member it is constructed before SetUp and destroyed after TearDown, so it lives through
    // both resets. Tests tick it to let pending asynchronous loads finish.
    eng::Engine engine;
};

TEST_F(ResourcesTest, TextResourcesByPath)
{
    WriteText("platforms/android/GameConfig.json", "{\"ver\": 3}");
    WriteText("loca/lang_ids.txt", "en,ar");
    // Paths are given without an extension; the same call finds a .json file here and a .txt file
    // below.
    EXPECT_EQ(eng::Resources::LoadText("platforms/android/GameConfig"), "{\"ver\": 3}");
    EXPECT_EQ(eng::Resources::LoadText("loca/lang_ids"), "en,ar");
    EXPECT_FALSE(eng::Resources::LoadText("loca/missing").has_value());
    // A missing file is just an empty result, while a path that climbs with .. or starts at the
    // root of the file system is also reported as an error. The two refused paths make the count
    // of 2.
    eng::LogCapture log(true);
    EXPECT_FALSE(eng::Resources::LoadText("../content/resources/loca/lang_ids").has_value());
    EXPECT_FALSE(eng::Resources::LoadText("/etc/passwd").has_value());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "refused path"), 2);
}

TEST_F(ResourcesTest, BundleNamesFromDataAreChecked)
{
    struct Case {
        const char* name;
        bool valid;
    };
    // The accepted names have one non-empty part after crimescenes/, made of lower-case letters,
    // digits, _ and -. A second slash, a dot, a space, an upper-case letter or a non-ASCII byte
    // rules a name out, as does another folder.
    const Case cases[] = {
        {"crimescenes/kitchen", true},   {"crimescenes/room_01-b", true}, {"crimescenes/", false},
        {"crimescenes/../secret", false}, {"crimescenes/a/b", false},     {"crimescenes/Kitchen", false},
        {"crimescenes/a b", false},      {"crimescenes/caf\xc3\xa9", false}, {"crimescenes/a.zip", false},
        {"other/kitchen", false},        {"kitchen", false},              {"CRIMESCENES/kitchen", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::AssetBundle::IsValidBundleName(c.name), c.valid) << c.name;

    // A refused name is never opened, even when a file of that name exists.
    WriteBundle("crimescenes/Kitchen", kScene);
    // This bundle has a valid name and loads below, so crimescenes/../crimescenes/kitchen leads to
    // a good file and it is the spelling of the name that gets it refused.
    WriteBundle("crimescenes/kitchen", kScene);
    const std::string folder = content + "/bundles/";
    for (const std::string bad : {"crimescenes/Kitchen", "crimescenes/../crimescenes/kitchen", "crimescenes/kitchen/..",
                                  "crimescenes/x%2e"}) {
        // A new capture in each round keeps the count of 1 to the name being tried.
        eng::LogCapture log(true);
        std::string error;
        EXPECT_EQ(eng::AssetBundle::LoadFromFile(folder + bad, &error), nullptr) << bad;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "refused"), 1) << bad;
        EXPECT_NE(error.find("refused"), std::string::npos);
    }
    EXPECT_NE(eng::AssetBundle::LoadFromFile("file://" + folder + "crimescenes/kitchen"), nullptr);
    EXPECT_EQ(eng::AssetBundle::LoadFromMemory({}, "crimescenes/UP"), nullptr);
}

TEST_F(ResourcesTest, AsyncAssetLoadBuildsAnInactiveTemplateOnALaterFrame)
{
    const std::string path = WriteBundle("crimescenes/kitchen", kScene);
    auto bundle = eng::AssetBundle::LoadFromFile(path);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"Kitchen"}));
    // The request is not done when it is returned, even though the bundle is already open; the
    // tick below completes it.
    auto request = bundle->LoadAssetAsync("Kitchen");
    EXPECT_FALSE(request->isDone());
    engine.Tick();
    ASSERT_TRUE(request->isDone());
    eng::GameObject* scene = request->asset();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isAsset());
    // The JSON does not mark the root inactive; being a template is what keeps it out of the
    // active hierarchy, and so Awake has not run on its components.
    EXPECT_FALSE(scene->activeInHierarchy());

    eng::GameObject* cup = scene->Find("Items/Cup");
    ASSERT_NE(cup, nullptr);
    Picture* picture = cup->GetComponent<Picture>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->awakes, 0);
    ASSERT_NE(picture->texture, nullptr);
    EXPECT_EQ(picture->texture->width(), 6);
    EXPECT_EQ(picture->texture->height(), 4);
    EXPECT_EQ(picture->order, 7);
    EXPECT_EQ(picture->color, eng::Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(cup->transform()->localPosition(), eng::Vector3(10, 20, -1));
    EXPECT_EQ(cup->transform()->localEulerAngles(), eng::Vector3(0, 0, 45));
    EXPECT_EQ(cup->transform()->localScale(), eng::Vector3(-1, 1, 1));
    EXPECT_FALSE(cup->Find("Patch")->activeSelf());

    Item* item = scene->GetComponent<Item>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemName, "cup");
    ASSERT_EQ(item->paths.size(), 1u);
    EXPECT_EQ(item->paths[0].size(), 3u);
    // The type of the field decides what a path yields: a GameObject for patch, the Picture on the
    // named object for picture, the Transform for spots.
    EXPECT_EQ(item->patch.Get(), cup->Find("Patch"));
    EXPECT_EQ(item->picture.Get(), picture); // the path may start with the root's own name
    ASSERT_EQ(item->spots.size(), 2u);
    EXPECT_EQ(item->spots[1].Get(), cup->transform());

    // Taken out, then the bundle is unloaded: the template stays and copies of it come alive.
    bundle->Unload(false);
    EXPECT_FALSE(bundle->isLoaded());
    eng::GameObject* level = eng::Object::Instantiate(scene);
    EXPECT_TRUE(level->activeInHierarchy());
    Picture* copy = level->Find("Items/Cup")->GetComponent<Picture>();
    EXPECT_EQ(copy->awakes, 1);
    // The copy shares the texture itself, so instantiating a level does not duplicate its pixels.
    EXPECT_EQ(copy->texture, picture->texture);
    // References inside the template are redirected to the matching objects of the copy. If they
    // still pointed at the template, the level would act on objects that are not active.
    EXPECT_EQ(level->GetComponent<Item>()->patch.Get(), level->Find("Items/Cup/Patch"));
}

TEST_F(ResourcesTest, UnloadingEverythingDestroysTheTemplates)
{
    auto bundle = eng::AssetBundle::LoadFromFile(WriteBundle("crimescenes/kitchen", kScene));
    ASSERT_NE(bundle, nullptr);
    // Held as a Ref rather than a raw pointer, so it can still be asked after the object is
    // destroyed: it then tests as false.
    eng::Ref<eng::GameObject> scene(bundle->LoadAsset("Kitchen"));
    ASSERT_TRUE(scene);
    // true takes the loaded templates down with the bundle, whereas false leaves them alive.
    bundle->Unload(true);
    EXPECT_FALSE(scene);
}

// A template taken out of a bundle outlives the bundle only until the next release of unused
// assets, whether the bundle was unloaded or just dropped; copies keep the textures they share,
// which go with the last copy. Templates of the resources folder stay cached.
TEST_F(ResourcesTest, TemplatesOfGoneBundlesGoAtTheNextReleaseAndTexturesWithTheirLastHolder)
{
    WriteText("ui/Card", R"({ "name": "Card" })");
    eng::Ref<eng::GameObject> card(eng::Resources::LoadTemplate("ui/Card"));
    ASSERT_TRUE(card);
    // The baseline is taken after loading the card, which has no picture, so later differences
    // come from the kitchen's texture alone.
    const std::int64_t bytesBefore = eng::Texture::AliveBytes();
    const std::string path = WriteBundle("crimescenes/kitchen", kScene);
    for (const bool dropInsteadOfUnload : {false, true}) {
        SCOPED_TRACE(dropInsteadOfUnload ? "bundle dropped" : "bundle unloaded");
        auto bundle = eng::AssetBundle::LoadFromFile(path);
        ASSERT_NE(bundle, nullptr);
        eng::Ref<eng::GameObject> scene(bundle->LoadAsset("Kitchen"));
        ASSERT_TRUE(scene);
        if (dropInsteadOfUnload)
            bundle.reset();
        else
            bundle->Unload(false);
        ASSERT_TRUE(scene) << "copies can still be taken until the release";
        eng::Ref<eng::GameObject> level(eng::Object::Instantiate(scene.Get()));
        // 6 x 4 pixels at 4 bytes make 96 bytes, counted once although the template and its copy
        // both hold the texture.
        EXPECT_EQ(eng::Texture::AliveBytes(), bytesBefore + 6L * 4 * 4);
        // Counts the template whose bundle is gone; the card from the resources folder is not
        // among the loose ones.
        EXPECT_EQ(eng::Resources::looseAssetCount(), 1);

        // Returns how many templates were released. The second call further down finds nothing
        // left and returns 0.
        EXPECT_EQ(eng::Resources::UnloadUnusedAssets(), 1);
        EXPECT_FALSE(scene);
        ASSERT_TRUE(level);
        EXPECT_EQ(eng::Texture::AliveBytes(), bytesBefore + 6L * 4 * 4) << "the copy still shows the picture";
        // Destroys the copy at once instead of later in the frame, so the texture loses its last
        // holder before the next line measures.
        eng::Object::DestroyImmediate(level.Get());
        EXPECT_EQ(eng::Texture::AliveBytes(), bytesBefore);
        EXPECT_EQ(eng::Resources::UnloadUnusedAssets(), 0);
    }
    EXPECT_TRUE(card) << "a template of the resources folder is not released";
    EXPECT_EQ(eng::Resources::LoadTemplate("ui/Card"), card.Get());
}

TEST_F(ResourcesTest, AssetsAreLookedUpByTheirExactName)
{
    auto bundle = eng::AssetBundle::LoadFromFile(WriteBundle("crimescenes/kitchen", kScene));
    ASSERT_NE(bundle, nullptr);
    eng::LogCapture log(true);
    // Differs from the asset's name only in the case of the first letter. The request still
    // completes, with a null asset, so a caller waiting on it is not left hanging.
    auto request = bundle->LoadAssetAsync("kitchen");
    engine.Tick();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->asset(), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "no asset named kitchen"), 1);
}

TEST_F(ResourcesTest, DamagedBundlesAreRefusedWithALogLine)
{
    const std::string folder = content + "/bundles/crimescenes/";
    fs::create_directories(folder);
    // Starts with the signature of a zip entry, so looking at the first four bytes is not enough
    // to turn it down.
    std::ofstream(folder + "notzip", std::ios::binary) << "PK\x03\x04 this is not really a zip";
    WriteBundle("crimescenes/badjson", "{ \"name\": ", false);
    // Valid JSON, but the scene has to be an object.
    WriteBundle("crimescenes/array", "[1, 2]", false);
    eng::BundleWriter noScene;
    // A well-formed zip that lacks scene.json.
    noScene.Add("cup.png", {1, 2, 3});
    ASSERT_TRUE(noScene.Write(folder + "noscene"));
    for (const char* name : {"notzip", "badjson", "array", "noscene"}) {
        eng::LogCapture log(true);
        EXPECT_EQ(eng::AssetBundle::LoadFromFile(folder + name), nullptr) << name;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "[AssetBundle]"), 1) << name;
    }
    std::string error;
    // A file that does not exist is told apart from a damaged one by its error text.
    EXPECT_EQ(eng::AssetBundle::LoadFromFile(folder + "missing", &error), nullptr);
    EXPECT_NE(error.find("not found"), std::string::npos);
}

// What a damaged zip claims in its headers: the entry's uncompressed size, written into both
// its local header and its central directory record.
void ClaimSize(std::vector<uint8_t>& zip, const std::string& entry, uint32_t size)
{
    // Zip headers are little-endian: the bytes 50 4B 03 04 read as 0x04034b50, the signature of a
    // local header.
    auto u32 = [&](size_t at) { return uint32_t(zip[at]) | uint32_t(zip[at + 1]) << 8 | uint32_t(zip[at + 2]) << 16 | uint32_t(zip[at + 3]) << 24; };
    auto u16 = [&](size_t at) { return size_t(zip[at]) | size_t(zip[at + 1]) << 8; };
    // Writes the claimed size lowest byte first: 1 << 20 becomes 00 00 10 00.
    auto put = [&](size_t at) {
        for (int i = 0; i < 4; ++i)
            zip[at + i] = static_cast<uint8_t>(size >> (8 * i));
    };
    // Tries each offset instead of following the headers, which will do for a tiny fixture because
    // the signature and the entry name must both match. The bound keeps the 46 fixed bytes of a
    // central record, the longer of the two headers, inside the buffer.
    for (size_t at = 0; at + 46 < zip.size(); ++at) {
        const uint32_t sig = u32(at);
        // In a local header the name length is at 26, the name at 30 and the uncompressed size at
        // 22. A central record has them at 28, 46 and 24.
        if (sig == 0x04034b50 && std::string(zip.begin() + at + 30, zip.begin() + at + 30 + u16(at + 26)) == entry)
            put(at + 22);
        if (sig == 0x02014b50 && std::string(zip.begin() + at + 46, zip.begin() + at + 46 + u16(at + 28)) == entry)
            put(at + 24);
    }
}

std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Zips whose headers claim more than they hold: the claim is checked against the bundle's own
// size and the entry cap before anything is allocated, and costs that entry only.
TEST_F(ResourcesTest, EntrySizesAreCheckedBeforeAnythingIsAllocated)
{
    struct Case {
        const char* what;
        const char* entry;
        uint32_t claim;
        bool bundleLoads;
    };
    // scene.json is read while the bundle is opened, so a bad claim there costs the whole bundle.
    // The picture is read later, so the bundle still opens and just that entry is refused.
    const Case cases[] = {
        {"scene.json claims 2 GB", "scene.json", 0x80000000u, false},
        {"a picture claims 2 GB", "cup.png", 0x80000000u, true},
        {"a picture claims 1 MB, more than its small bundle can expand to", "cup.png", 1u << 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteBundle("crimescenes/claims", kScene);
        std::vector<uint8_t> zip = ReadAll(path);
        // Keeps the 1 MB case meaningful: 1048576 bytes out of fewer than 1024 is an expansion of
        // more than 1024 to one.
        ASSERT_LT(zip.size(), 1024u) << "a small fixture";
        ClaimSize(zip, c.entry, c.claim);
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(zip.data()),
                                                                      static_cast<std::streamsize>(zip.size()));
        eng::LogCapture log(true);
        std::string error;
        auto bundle = eng::AssetBundle::LoadFromFile(path, &error);
        EXPECT_EQ(bundle != nullptr, c.bundleLoads) << error;
        // One refusal is logged per attempt to read the entry: a single one for scene.json, and
        // two for the picture, from ReadFile and from LoadAsset.
        int reads = 1;
        if (bundle) {
            EXPECT_FALSE(bundle->ReadFile("cup.png"));
            eng::GameObject* scene = bundle->LoadAsset("Kitchen");
            ASSERT_NE(scene, nullptr) << "the damaged picture costs that picture, not the scene";
            EXPECT_EQ(scene->Find("Items/Cup")->GetComponent<Picture>()->texture, nullptr);
            reads = 2;
        }
        EXPECT_EQ(log.Count(eng::LogLevel::Error, std::string("entry ") + c.entry + " refused: declares"), reads);
    }
    using eng::AssetBundle;
    // The arguments are the declared size, whether the entry is compressed, and the size of the
    // bundle. Limits are inclusive: 1000 stored bytes fit in a bundle of 1000, 1001 do not.
    EXPECT_TRUE(AssetBundle::EntrySizeAllowed(1000, false, 1000));
    EXPECT_FALSE(AssetBundle::EntrySizeAllowed(1001, false, 1000)) << "a stored entry is no larger than its bundle";
    EXPECT_TRUE(AssetBundle::EntrySizeAllowed(1000 * AssetBundle::MaxExpansion, true, 1000));
    EXPECT_FALSE(AssetBundle::EntrySizeAllowed(1000 * AssetBundle::MaxExpansion + 1, true, 1000));
    // The cap on a single entry holds even when the largest permitted bundle could expand to more.
    EXPECT_FALSE(AssetBundle::EntrySizeAllowed(AssetBundle::MaxEntryBytes + 1, true, AssetBundle::MaxBundleBytes));
}

// Outside files are read only up to a stated size: a document, an image or a bundle that is
// really an endless device is refused with a log line instead of filling memory.
TEST_F(ResourcesTest, AnEndlessFileIsRefusedWhereverItIsRead)
{
    fs::create_directories(content + "/resources/platforms");
    // /dev/zero never reports an end, so a reader that simply went on to the end of the file would
    // not return.
    fs::create_symlink("/dev/zero", content + "/resources/platforms/Endless.json");
    fs::create_directories(content + "/bundles/crimescenes");
    // The name itself is valid, so the refusal has to come from the size limit and not from the
    // name check.
    fs::create_symlink("/dev/zero", content + "/bundles/crimescenes/endless");
    WriteText("ui/Card.json", R"({ "name": "Card", "components": [ { "type": "Picture", "fields": { "sprite": "zero.png" } } ] })");
    // A sprite name in a loose template is looked up from the resources folder, not from the
    // template's own folder ui.
    fs::create_symlink("/dev/zero", content + "/resources/zero.png");

    eng::LogCapture log(true);
    EXPECT_FALSE(eng::Resources::LoadText("platforms/Endless"));
    EXPECT_EQ(eng::AssetBundle::LoadFromFile(content + "/bundles/crimescenes/endless"), nullptr);
    eng::GameObject* card = eng::Resources::LoadTemplate("ui/Card");
    ASSERT_NE(card, nullptr) << "the picture is lost, not the template";
    EXPECT_EQ(card->GetComponent<Picture>()->texture, nullptr);
    // One refusal each for the document, the bundle and the picture.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "[BoundedFile] refused"), 3);
}

// A picture that is there but unreadable costs its own texture and is reported with the asset
// (the game then decides the scene is not played); one that reads is taken whatever its format.
TEST_F(ResourcesTest, DamagedPicturesAreReportedWithTheirAsset)
{
    std::string scene = kScene;
    // Only the sprite name changes, from seven characters to seven others, so that the entry can
    // carry the packed format.
    scene.replace(scene.find("cup.png"), 7, "cup.pix");
    eng::PixelBuffer pixels(6, 4);
    for (size_t i = 0; i < pixels.rgba.size(); ++i)
        pixels.rgba[i] = static_cast<uint8_t>(i * 13);
    const std::vector<uint8_t> packed = eng::PackedPicture::Encode(pixels, 19);
    // Flips one byte in the middle of an entry's data as the zip stores it (CRC-checked on read).
    auto damageEntry = [](const std::string& path, const std::string& entry) {
        std::ifstream in(path, std::ios::binary);
        std::string zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same path is opened again for writing.
        in.close();
        // Goes through uint8_t first because char may be signed: a byte of 0xFF would otherwise
        // widen to a huge offset.
        auto u16 = [&](size_t at) { return static_cast<size_t>(static_cast<uint8_t>(zip[at]))
                                           | static_cast<size_t>(static_cast<uint8_t>(zip[at + 1])) << 8; };
        for (size_t at = zip.find("PK\x03\x04"); at != std::string::npos; at = zip.find("PK\x03\x04", at + 4)) {
            const size_t nameLength = u16(at + 26), extraLength = u16(at + 28);
            if (zip.compare(at + 30, nameLength, entry) != 0)
                continue;
            // The data follows the 30 fixed bytes, the name and the extra field; for cup.pix
            // without an extra field that is 37 bytes after the signature.
            const size_t data = at + 30 + nameLength + extraLength;
            zip[data + 20] = static_cast<char>(zip[data + 20] ^ 0x5A);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << zip;
            return;
        }
        // Reached when no header carries the name, since a match returns above. Without it a
        // misspelt entry would leave the zip undamaged and mislead the case.
        ADD_FAILURE() << "no entry " << entry;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> picture;
        bool damageZip;
        bool loads;
    };
    std::vector<uint8_t> unknownTag = packed;
    unknownTag[4] = 2;
    std::vector<uint8_t> huge = packed;
    // Changes the second byte of each little-endian dimension: 6 is stored as 06 00 and turns into
    // 06 FF, which is 0xFF06.
    huge[10] = huge[14] = 0xFF;  // 65286 x 65284
    // Only one case harms the zip itself. The other bad pictures are stored intact with matching
    // checksums, so it is the picture decoder that has to notice them. The PNG case shows that the
    // content decides the format, not the extension.
    const Case cases[] = {
        {"packed", packed, false, true},
        {"PNG under the packed name", Png(6, 4), false, true},
        {"damaged in the zip", packed, true, false},
        {"unknown format tag", unknownTag, false, false},
        {"claims a huge size", huge, false, false},
        {"cut short", std::vector<uint8_t>(packed.begin(), packed.end() - 3), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::BundleWriter writer;
        writer.AddText("scene.json", scene);
        writer.Add("cup.pix", c.picture);
        const std::string path = content + "/bundles/crimescenes/kitchen";
        ASSERT_TRUE(writer.Write(path));
        if (c.damageZip)
            damageEntry(path, "cup.pix");
        auto bundle = eng::AssetBundle::LoadFromFile(path);
        ASSERT_NE(bundle, nullptr);
        eng::LogCapture log(true);
        auto request = bundle->LoadAssetAsync("Kitchen");
        engine.Tick();
        ASSERT_TRUE(request->isDone());
        eng::GameObject* asset = request->asset();
        ASSERT_NE(asset, nullptr) << "a damaged picture costs that picture, not the scene";
        auto texture = asset->Find("Items/Cup")->GetComponent<Picture>()->texture;
        if (c.loads) {
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->width(), 6);
            EXPECT_EQ(request->damagedPictures(), 0);
            EXPECT_EQ(log.Count(eng::LogLevel::Error, ""), 0);
        } else {
            EXPECT_EQ(texture, nullptr);
            // The request carries the count, so a caller can react to the damage without reading
            // the log.
            EXPECT_EQ(request->damagedPictures(), 1);
            EXPECT_EQ(log.Count(eng::LogLevel::Error, "asset Kitchen has 1 damaged pictures"), 1);
        }
        // Destroys this round's template before the next round writes another bundle to the same
        // path.
        bundle->Unload(true);
    }
}

TEST_F(ResourcesTest, TemplateFaultsAreLoggedAndSkipped)
{
    WriteText("ui/FakeAdView.json", R"({
      "name": "FakeAdView", "active": false,
      "transform": { "position": "left" },
      "components": [
        { "type": "NoSuchType", "fields": {} },
        { "type": "Picture", "fields": { "sprite": "missing.png", "sortingOrder": "high", "color": [1, "x"] } },
        { "type": "Item", "fields": { "patch": { "ref": "Nowhere" }, "picture": 5 } }
      ],
      "children": [ 7, { "name": "Close" } ]
    })");
    eng::LogCapture log(true);
    eng::GameObject* view = eng::Resources::LoadTemplate("ui/FakeAdView");
    ASSERT_NE(view, nullptr);
    // The second call returns the cached template and does not parse it again, so the warnings
    // counted below stay at one each.
    EXPECT_EQ(eng::Resources::LoadTemplate("ui/FakeAdView"), view); // built once
    EXPECT_FALSE(view->activeSelf());
    EXPECT_EQ(view->transform()->localPosition(), eng::Vector3::zero());
    Picture* p = view->GetComponent<Picture>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->texture, nullptr);
    EXPECT_EQ(p->order, 0);
    Item* item = view->GetComponent<Item>();
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->patch);
    // The number 7 in the list of children is skipped and the child after it is still built.
    EXPECT_NE(view->Find("Close"), nullptr);
    // Eight faults in the template, eight texts, each logged exactly once as a warning: a fault
    // costs its own field, component or child and the rest is still read.
    for (const char* expected : {"unknown component type \"NoSuchType\"", "image not found: missing.png", "expected a number",
                                 "expected [x, y, z]", "expected [r, g, b, a]", "missing object: Nowhere",
                                 "expected {\"ref\"", "a child is not an object"})
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, expected), 1) << expected;

    EXPECT_EQ(eng::Resources::LoadTemplate("ui/Nothing"), nullptr);
    // Text that does not parse leaves nothing to build from, so it gives null and an error, unlike
    // the faults above.
    WriteText("ui/Broken.json", "{ nope");
    EXPECT_EQ(eng::Resources::LoadTemplate("ui/Broken"), nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "not valid JSON"), 1);
}

// Numbers too big for their field are warned about and keep the default, never cast.
TEST_F(ResourcesTest, OutOfRangeTemplateNumbersKeepTheirDefaults)
{
    // Chosen to pass different limits: 99999999999 fits 64 bits but not a 32-bit int,
    // 18446744073709551615 is the largest unsigned 64-bit value, and 1e300 goes far beyond both,
    // in either direction.
    const char* orders[] = {"1e300", "-1e300", "99999999999", "18446744073709551615"};
    int n = 0;
    for (const char* order : orders) {
        // Templates are cached by path, so each number gets a name of its own, ui/Big0 to ui/Big3;
        // with one shared name the later rounds would see the first template.
        const std::string name = "ui/Big" + std::to_string(n++);
        // A float ends near 3.4e38, so 1e300 and 1e39 do not fit. One bad number discards the
        // whole vector: the position stays 0, 0, 0 and does not become 0, 2, 3.
        WriteText(name + ".json", std::string(R"({"name": "Big", "transform": {"position": [1e300, 2, 3], "scale": [1, 1e39, 1]},)")
                                      + R"("components": [{"type": "Picture", "fields": {"sortingOrder": )" + order + "}}]}");
        eng::LogCapture log(true);
        eng::GameObject* view = eng::Resources::LoadTemplate(name);
        ASSERT_NE(view, nullptr) << order;
        EXPECT_EQ(view->transform()->localPosition(), eng::Vector3::zero()) << order;
        EXPECT_EQ(view->transform()->localScale(), eng::Vector3::one()) << order;
        ASSERT_NE(view->GetComponent<Picture>(), nullptr) << order;
        EXPECT_EQ(view->GetComponent<Picture>()->order, 0) << order;
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "number out of range"), 1) << order;
        // One for the position and one for the scale; the sorting order has its own message,
        // counted above.
        EXPECT_EQ(log.Count(eng::LogLevel::Warning, "expected [x, y, z]"), 2) << order;
    }
}

TEST_F(ResourcesTest, NamedObjectsByType)
{
    struct Material {
        std::string shader;
    };
    // Objects are filed by name together with their C++ type, and a struct local to the test will
    // do as that type.
    eng::Resources::Register("silhouette", std::make_shared<Material>(Material{"flat"}));
    EXPECT_EQ(eng::Resources::Load<Material>("silhouette")->shader, "flat");
    EXPECT_EQ(eng::Resources::Load<Material>("other"), nullptr);
    EXPECT_EQ(eng::Resources::Load<std::string>("silhouette"), nullptr); // another type, another name space
}

} // namespace
