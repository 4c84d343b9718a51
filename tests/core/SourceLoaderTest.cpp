/*
 * Runs the bundle loader inside a real engine and checks where it looks, how often it tries again
 * and what reaches the callback. The fixture prepares a packaged and a downloaded folder; a test
 * puts a bundle file in one of them, or none, and then steps frames until the callback comes. The
 * log is the record of the probes and passes in between, so tests that count lines over several
 * loads clear it first. The last test replaces the downloaded folder with a local HTTP server, and
 * one test covers the loading dots instead.
 */
#include "CoreTestSupport.h"

#include "core/FileUtils.h"
#include "core/ImagePreloader.h"
#include "core/SourceLoader.h"
#include "tools/TaskRunnerInstance.h"

#include "engine/Engine.h"
#include "engine/objects/World.h"
#include "engine/render/PackedPicture.h"
#include "engine/render/PresentationTypes.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/BundleWriter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/LocalHttpServer.h"

namespace {

// A bundle whose template root is called `rootName`.
void WriteBundle(const std::string& path, const std::string& rootName)
{
    eng::BundleWriter writer;
    writer.AddText("scene.json", R"({"name": ")" + rootName + R"(", "children": [{"name": "Item"}]})");
    std::string error;
    // ASSERT leaves only this helper, so after a failed write the calling test still runs on.
    ASSERT_TRUE(writer.Write(path, &error)) << error;
}

std::string StripFile(const std::string& url) { return url.substr(std::string("file://").size()); }

} // namespace

// Gives each test a fresh engine and both bundle folders with their crimescenes subfolder in
// place. The two paths keep the trailing slash of the addresses, so a bundle name is appended
// directly.
class SourceLoaderTest : public CoreTest
{
protected:
    void SetUp() override
    {
        // Must come first: the addresses read below lie under the content and data folders of the
        // base class.
        CoreTest::SetUp();
        mPackaged = StripFile(FileUtils::GetLocalPathBundles());
        mDownloaded = StripFile(FileUtils::GetDLCPathBundles());
        std::filesystem::create_directories(mPackaged + "crimescenes");
        std::filesystem::create_directories(mDownloaded + "crimescenes");
    }

    // What one load produced. The calls are counted, not just flagged, so that a second callback
    // shows up; frames covers only the wait for the first one.
    struct Result
    {
        int calls = 0;
        eng::Ref<eng::GameObject> asset;
        int frames = 0;
    };

    // Starts a load and steps the engine until the callback has come. After 600 frames, 10 s at 60
    // fps, it gives up and returns with calls still 0, which the tests' check for one call then
    // reports.
    Result Load(const std::string& url, const std::string& assetName, bool repeat)
    {
        Result result;
        SourceLoader::LoadAssetBundle(url, assetName, repeat, [&result](eng::GameObject* asset) {
            ++result.calls;
            result.asset = asset;
        });
        while (result.calls == 0 && result.frames < 600) {
            mEngine.RunFrames(1);
            ++result.frames;
        }
        // These frames are not added to the result, so the timing checks see only the wait itself.
        mEngine.RunFrames(30); // nothing else may arrive afterwards
        return result;
    }

    eng::Engine mEngine;
    std::string mPackaged;
    std::string mDownloaded;
};

TEST_F(SourceLoaderTest, FolderAddresses)
{
    EXPECT_EQ(FileUtils::GetLocalPathBundles(), "file://" + mContentDir + "/bundles/");
    EXPECT_EQ(FileUtils::GetDLCPath(), "file://" + mDataDir + "/quillmoss_seekcozy_dlc/");
    // SetUp has already created the folder; unless it is removed here, the check below would pass
    // even if the call created nothing.
    std::filesystem::remove_all(mDataDir + "/quillmoss_seekcozy_dlc");
    FileUtils::GetDLCPathBundles();
    EXPECT_TRUE(std::filesystem::is_directory(mDataDir + "/quillmoss_seekcozy_dlc")) << "created on first use";
}

TEST_F(SourceLoaderTest, APackagedBundleLoadsInTheFirstProbe)
{
    WriteBundle(mPackaged + "crimescenes/kitchen", "Kitchen");
    const Result r = Load("crimescenes/kitchen", "Kitchen", true);
    ASSERT_EQ(r.calls, 1);
    ASSERT_TRUE(r.asset);
    // The asset is looked up as "Kitchen" but comes back named after the bundle's address.
    EXPECT_EQ(r.asset->name(), "crimescenes/kitchen");
    EXPECT_TRUE(r.asset->isAsset());
    EXPECT_TRUE(mLog.Contains("[Bundle loaded streamingAssets:]file://" + mPackaged + "crimescenes/kitchen"));
    // With retries allowed the count starts at 3, and success on the first pass leaves it there.
    EXPECT_TRUE(mLog.Contains("!!![LoadBundleResult]crimescenes/kitchen : success:True; tries left:3"));
    EXPECT_TRUE(mLog.Contains("[bundle loaded] crimescenes/kitchen"));
    EXPECT_EQ(eng::World::FindObjectOfType<TaskRunnerInstance>(), nullptr) << "the task's host is gone";
}

TEST_F(SourceLoaderTest, ADownloadedBundleLoadsAfterOneFailedPackagedProbe)
{
    WriteBundle(mDownloaded + "crimescenes/attic", "Attic");
    const Result r = Load("crimescenes/attic", "Attic", true);
    ASSERT_EQ(r.calls, 1);
    ASSERT_TRUE(r.asset);
    // The packaged folder is probed before the downloaded one. Both probes belong to one pass, so
    // a single result line follows and no pause is spent.
    EXPECT_EQ(mLog.Count("[Bundle not loaded streamingAssets:]"), 1);
    EXPECT_TRUE(mLog.Contains("[Bundle loaded dlc:]file://" + mDownloaded + "crimescenes/attic"));
    EXPECT_EQ(mLog.Count("!!![LoadBundleResult]"), 1);
}

TEST_F(SourceLoaderTest, AMissingBundleCostsThreePassesWithRetriesAndOneWithout)
{
    struct Case
    {
        bool repeat;
        int passes;
    };
    // The log is cleared for each case, because the counts below are per load.
    for (const Case c : {Case{true, 3}, Case{false, 1}}) {
        mLog.Clear();
        const Result r = Load("crimescenes/nowhere", "Nowhere", c.repeat);
        EXPECT_EQ(r.calls, 1);
        EXPECT_FALSE(r.asset);
        EXPECT_EQ(mLog.Count("!!![LoadBundleResult]crimescenes/nowhere : success:False"), c.passes);
        // Six probes with retries, two without: packaged and downloaded once in each pass.
        EXPECT_EQ(mLog.Count("bundle sourceURL = "), 2 * c.passes) << "two probes per pass";
        // The error is logged once for the whole load, not once for each failed pass.
        EXPECT_EQ(mLog.Count(eng::LogLevel::Error, "Error loading asset bundle: crimescenes/nowhere"), 1);
        // Every failed pass ends with a 0.2 s pause, the last one included: 12 frames each at 60 fps.
        EXPECT_GE(r.frames, 12 * c.passes);
        // That makes 36 to 39 frames for three passes and 12 to 15 for one; the 3 extra leave room
        // for frames spent outside the pauses.
        EXPECT_LE(r.frames, 12 * c.passes + 3);
    }
    // This comes from the second case, since the log was cleared before it: without retries the
    // count starts at 1 instead of 3.
    EXPECT_TRUE(mLog.Contains("tries left:1"));
}

TEST_F(SourceLoaderTest, TheAssetIsLookedUpByTheExactSceneName)
{
    // The file name is lower case while the template root is not. Both loads find the file, and
    // only the asset name decides between them.
    WriteBundle(mPackaged + "crimescenes/oldhouse", "OldHouse");
    EXPECT_FALSE(Load("crimescenes/oldhouse", "oldhouse", false).asset) << "the asset name keeps its case";
    EXPECT_TRUE(Load("crimescenes/oldhouse", "OldHouse", false).asset);
}

TEST_F(SourceLoaderTest, NamesThatFailTheCheckAreMissingBundles)
{
    // This file does exist under the very name asked for, so the miss comes from the check on
    // capitals and not from an absent file.
    WriteBundle(mPackaged + "crimescenes/Kitchen", "Kitchen");
    for (const char* url : {"crimescenes/Kitchen", "crimescenes/../secret", "crimescenes/a b"}) {
        const Result r = Load(url, "Kitchen", false);
        EXPECT_EQ(r.calls, 1) << url;
        EXPECT_FALSE(r.asset) << url;
    }
}

TEST_F(SourceLoaderTest, ADamagedBundleFileIsAMissingBundle)
{
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // load starts.
    std::ofstream(mPackaged + "crimescenes/broken", std::ios::binary) << "not a zip";
    const Result r = Load("crimescenes/broken", "Broken", false);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.asset);
}

// A scene whose picture is damaged is not handed out: the level falls back as for a missing
// bundle, with the reason in the log. The same scene with its picture whole loads.
TEST_F(SourceLoaderTest, ASceneWithADamagedPictureIsNotPlayed)
{
    // The scene below names a SpriteRenderer, so the component types are registered before it is
    // loaded.
    eng::PresentationTypes::Register();
    eng::PixelBuffer pixels(4, 4);
    // The cast keeps the low byte, so the pattern wraps: 52 * 5 = 260 is stored as 4.
    for (size_t i = 0; i < pixels.rgba.size(); ++i)
        pixels.rgba[i] = static_cast<uint8_t>(i * 5);
    std::vector<uint8_t> picture = eng::PackedPicture::Encode(pixels, 3);
    // The whole picture has to go first: the damage is written into the shared buffer and never
    // undone. Both rounds write the same bundle path.
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "whole");
        if (damaged)
            picture[4] = 0x7F;  // a format nobody knows
        eng::BundleWriter writer;
        writer.AddText("scene.json", R"({"name": "Den", "children": [{"name": "Cup", "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "cup.pix"}}]}]})");
        writer.Add("cup.pix", picture);
        ASSERT_TRUE(writer.Write(mPackaged + "crimescenes/den"));
        mLog.Clear();
        const Result r = Load("crimescenes/den", "Den", false);
        EXPECT_EQ(r.calls, 1);
        EXPECT_EQ(static_cast<bool>(r.asset), !damaged);
        // The count in the message is of pictures, and the whole scene must not log it at all.
        EXPECT_EQ(mLog.Count(eng::LogLevel::Error, "crimescenes/den: 1 damaged pictures, the scene is not played"),
                  damaged ? 1 : 0);
    }
}

// A "bundle" that is really an endless device is refused unread and counts as missing: one
// callback with none, after the usual passes, and no memory taken for it.
TEST_F(SourceLoaderTest, AnEndlessBundleFileIsAMissingBundle)
{
    // Reading the device never reaches an end, so the loader has to judge the file by its type
    // before it reads.
    std::filesystem::create_symlink("/dev/zero", mPackaged + "crimescenes/endless");
    const Result r = Load("crimescenes/endless", "Endless", false);
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.asset);
    EXPECT_TRUE(mLog.Contains("not a regular file"));
}

TEST_F(SourceLoaderTest, TheGamesBundlesLoad)
{
    UseGameContent();
    const std::string folder = std::string(SEEKCOZY_CONTENT_DIR) + "/bundles/crimescenes";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "the content build has not baked bundles";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // Bundles carry no extension; a name with a dot is some other file.
        if (name.find('.') != std::string::npos)
            continue;
        auto bundle = eng::AssetBundle::LoadFromFile(entry.path().string());
        ASSERT_TRUE(bundle) << name;
        // The lookup is case-sensitive and the file name does not give the scene's spelling, so
        // the name is taken from the bundle itself.
        const auto assets = bundle->GetAllAssetNames();
        ASSERT_FALSE(assets.empty()) << name;
        const Result r = Load("crimescenes/" + name, assets.front(), false);
        EXPECT_TRUE(r.asset) << name;
        if (++checked == 2)
            break;
    }
    // A folder that exists but holds no bundle fails here instead of passing with nothing checked.
    EXPECT_GT(checked, 0);
}

TEST_F(SourceLoaderTest, LoadingDotsLoopAndStop)
{
    auto* root = eng::GameObject::Create("Preloader");
    // Kept inactive until all four dots are assigned, because the animation starts on activation
    // and needs them.
    root->SetActive(false);
    auto* preloader = root->AddComponent<ImagePreloader>();
    for (int i = 0; i < 4; ++i) {
        auto* dot = eng::GameObject::Create("Dot", root);
        auto* tr = dot->AddComponent<eng::RectTransform>();
        dot->AddComponent<eng::Image>();
        preloader->dotsTr[static_cast<size_t>(i)] = tr;
    }
    root->SetActive(true);
    ASSERT_TRUE(preloader->IsPlaying());
    auto x = [&](int i) { return preloader->dotsTr[static_cast<size_t>(i)]->anchoredPosition().x; };
    EXPECT_FLOAT_EQ(x(3), 24.0f);
    mEngine.RunFrames(24); // 0.4 s: half way
    EXPECT_NEAR(x(3), 0.0f, 1.0f);
    EXPECT_NEAR(x(0), -16.0f, 0.5f);
    mEngine.RunFrames(24); // the loop (0.8 s) is over: back at the start slots
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(x(i), ImagePreloader::DotSlots[static_cast<size_t>(i)], 1.0f) << i;
    // Five seconds, a little over six further loops of 48 frames.
    mEngine.RunFrames(300);
    EXPECT_TRUE(preloader->IsPlaying()) << "loops for ever";
    // Frame 348 is 12 frames into the eighth loop, so the stop comes in mid-movement and not at a
    // start slot.
    preloader->StopAnim();
    const float stopped = x(3);
    mEngine.RunFrames(10);
    EXPECT_FLOAT_EQ(x(3), stopped);
}

// Where downloadable content comes from an address (the browser build), a bundle missing from the
// package is fetched from "<address>bundles/<name>", opened, and its scratch copy dropped; a server
// that answers with an error costs the usual passes and ends in no asset.
TEST_F(SourceLoaderTest, BundlesAreFetchedFromTheDownloadAddress)
{
    // Written outside both bundle folders, so no probe on disk can find it and only the server can
    // deliver it.
    WriteBundle(mDataDir + "/served", "Attic");
    std::ifstream in(mDataDir + "/served", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    testsupport::LocalHttpServer server(200, bytes);
    // The address is shared by the whole process. The destructor sets it back even when an ASSERT
    // leaves the test early, so later tests do not inherit it.
    struct DownloadUrl
    {
        explicit DownloadUrl(const std::string& url) { eng::Paths::SetDownloadUrl(url); }
        ~DownloadUrl() { eng::Paths::SetDownloadUrl(""); }
    } address(server.Url("/game"));
    // The address was given without a closing slash and one is added; the junk server's address
    // below has its own.
    EXPECT_EQ(FileUtils::GetDLCPathBundles(), server.Url("/game/bundles/"));

    // Real time passes for the download, so the frames wait a little for it.
    bool unreachable = false;
    // The fixture's Load steps frames without waiting, which could use up its limit before a reply
    // arrives. This one sleeps 2 ms a frame, so 3000 frames allow at least 6 s. It also passes the
    // two-argument callback, whose flag tells an unreachable bundle from a missing one; each call
    // overwrites that flag.
    auto load = [this, &unreachable](const std::string& url, const std::string& assetName) {
        Result result;
        SourceLoader::LoadAssetBundle(url, assetName, true,
                                      SourceLoader::ResultCallback([&result, &unreachable](eng::GameObject* asset, bool offline) {
                                          ++result.calls;
                                          result.asset = asset;
                                          unreachable = offline;
                                      }));
        while (result.calls == 0 && result.frames < 3000) {
            mEngine.RunFrames(1);
            ++result.frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return result;
    };

    const Result fetched = load("crimescenes/attic", "Attic");
    ASSERT_EQ(fetched.calls, 1);
    ASSERT_TRUE(fetched.asset);
    EXPECT_TRUE(mLog.Contains("[Bundle loaded dlc:]" + server.Url("/game/bundles/crimescenes/attic")));
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests().back(), "GET /game/bundles/crimescenes/attic HTTP/1.1");
    // Mirrors the loader's scratch path under the system's temporary folder. If that path changes,
    // this line must follow, or the check below passes without proving anything.
    const auto scratch = std::filesystem::temp_directory_path() / "seekcozy-downloads" / "crimescenes" / "attic";
    EXPECT_FALSE(std::filesystem::exists(scratch)) << "the scratch copy is dropped";

    server.SetStatus(404);
    mLog.Clear();
    const Result missing = load("crimescenes/attic", "Attic");
    EXPECT_EQ(missing.calls, 1);
    EXPECT_FALSE(missing.asset);
    // An error answer is retried like a missing file, with one failed result for each of the three
    // passes.
    EXPECT_EQ(mLog.Count("!!![LoadBundleResult]crimescenes/attic : success:False"), 3);
    EXPECT_TRUE(mLog.Contains("download failed (404)"));
    EXPECT_FALSE(unreachable) << "a server that answers has no such bundle: not a network matter";

    // A server's answer that is no bundle is damage, not the network.
    testsupport::LocalHttpServer junk(200, "not a bundle");
    // The earlier guard still sets the address back at the end, whatever is put in here.
    eng::Paths::SetDownloadUrl(junk.Url("/game/"));
    EXPECT_FALSE(load("crimescenes/attic", "Attic").asset);
    EXPECT_FALSE(unreachable);

    // No server at all (the network is gone): the load ends the same way, but says the bundle was
    // out of reach, so the level can wait for the network instead of calling the game damaged.
    eng::Paths::SetDownloadUrl("http://127.0.0.1:1/game/");
    mLog.Clear();
    // Nothing is expected to listen on that port, so the connection itself fails, whereas the two
    // cases before got an answer.
    const Result gone = load("crimescenes/attic", "Attic");
    EXPECT_EQ(gone.calls, 1);
    EXPECT_FALSE(gone.asset);
    // Of the three failing loads only this one raises the flag, and the error line carries the
    // reason as well.
    EXPECT_TRUE(unreachable);
    EXPECT_TRUE(mLog.Contains("Error loading asset bundle: crimescenes/attic (no network)"));
}
