// The whole game where scene bundles come from a server (the browser build) and the network goes
// away: a level whose bundle cannot be fetched asks for the network and starts once it is back;
// it is never called damaged.
#include "GameWorld.h"

#include "core/InternetChecker.h"
#include "core/LevelSettings.h"
#include "game/HOGamePlayController.h"
#include "ui/CheckInternetWarningScreen.h"
#include "ui/LoadErrorScreen.h"

#include "engine/core/Paths.h"

#include "engine/net/LocalHttpServer.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>

using namespace scenario;

namespace {

namespace fs = std::filesystem;

class OfflineBundleTest : public GameWorld {
protected:
    // The game's content without its bundles: every scene has to be downloaded.
    void ContentWithoutBundles()
    {
        const fs::path game = SEEKCOZY_CONTENT_DIR;
        const fs::path content = fs::path(dataDir) / "no_bundles";
        fs::create_directories(content);
        for (const char* part : {"audio", "resources", "ui"})
            fs::create_directory_symlink(game / part, content / part);
        eng::Paths::SetContentDir(content.string());
    }

    static std::string FirstLevelBundle()
    {
        const auto level = LevelSettings::GetLevel(1);
        std::string scene = level ? level->GetSceneName() : std::string();
        std::transform(scene.begin(), scene.end(), scene.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::ifstream in(fs::path(SEEKCOZY_CONTENT_DIR) / "bundles" / "crimescenes" / scene, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Frames with real time between them, for answers that come over a socket.
    bool RunUntilAnswered(const std::function<bool()>& done, int frames = 3000)
    {
        for (int i = 0; i < frames && !done(); ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    static CheckInternetWarningScreen* Warning() { return UIManager::instance ? UIManager::instance->checkInternetWarningScreenUI.Get() : nullptr; }
    static bool WarningShown()
    {
        CheckInternetWarningScreen* screen = Warning();
        return screen != nullptr && Opened(screen, screen->okBtn.Get());
    }
    static bool ErrorShown()
    {
        LoadErrorScreen* screen = UIManager::instance ? UIManager::instance->loadErrorScreenUI.Get() : nullptr;
        return screen != nullptr && screen->gameObject()->activeSelf();
    }
};

} // namespace

TEST_F(OfflineBundleTest, ALevelThatCannotBeFetchedOfflineWaitsForTheNetworkAndThenStarts)
{
    ContentWithoutBundles();
    const std::string bundle = FirstLevelBundle();
    ASSERT_FALSE(bundle.empty()) << "the content build has baked level 1's bundle";
    struct DownloadUrl {
        explicit DownloadUrl(const std::string& url) { eng::Paths::SetDownloadUrl(url); }
        ~DownloadUrl() { eng::Paths::SetDownloadUrl(""); }
    } nowhere("http://127.0.0.1:1/");

    // A new player goes straight into level 1, whose bundle is out of reach.
    Launch();
    ASSERT_TRUE(RunUntilAnswered([] { return WarningShown() || ErrorShown(); }));
    EXPECT_TRUE(WarningShown()) << "the no-internet screen, not the damaged-files one";
    EXPECT_FALSE(ErrorShown());
    EXPECT_EQ(levelsStarted, 0);
    EXPECT_FALSE(eng::PlayerPrefs::HasKey(CheckInternetWarningScreen::SAVEDATA_WAS_LOCKED))
        << "the level lock is a different matter and stays off";

    Seconds(0.6f); // the window pops up

    // OK while still offline: the check fails and the screen comes back.
    ASSERT_TRUE(Tap(Warning()->okBtn.Get()));
    ASSERT_TRUE(RunUntilAnswered([] { return !WarningShown(); })) << "OK starts a check";
    ASSERT_TRUE(RunUntilAnswered([] { return WarningShown(); })) << "still offline: the screen is up again";
    EXPECT_EQ(levelsStarted, 0);
    Seconds(0.6f);

    // The network is back: OK finds it and the same level starts.
    testsupport::LocalHttpServer server(200, bundle);
    ASSERT_TRUE(InternetChecker::instance);
    InternetChecker::instance->echoServer = server.Url("/");
    eng::Paths::SetDownloadUrl(server.Url("/"));
    ASSERT_TRUE(Tap(Warning()->okBtn.Get()));
    ASSERT_TRUE(RunUntilAnswered([] { return !Warning()->Waiting(); })) << "the check finds the network";
    ASSERT_TRUE(RunUntilAnswered([this] { return levelsStarted == 1 && Playable(); })) << "level 1 starts";
    EXPECT_EQ(GlobalGameData::Level(), 1);
    EXPECT_FALSE(ErrorShown());
}
