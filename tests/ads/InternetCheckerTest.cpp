/*
 * Checks the InternetChecker's probe, the buttons and boosters that follow its result, and the
 * offline banner with its 20-second limit. makeChecker sets the probe URL, subscribes to both
 * static events and only then creates the checker, so each finished probe adds one entry to
 * mResults. Tests wait for that list to grow instead of for a fixed frame, because answers come
 * from a worker thread. To change the connection they set the server's status and then ask for an
 * immediate probe; the banner tests use a URL that refuses connections, which keeps the checker
 * offline.
 */
#include "core/InternetChecker.h"

#include "ads/AdsTestWorld.h"
#include "core/NoInternetBtnHelper.h"
#include "engine/net/LocalHttpServer.h"
#include "game/BoosterBaseBtn.h"

#include "engine/input/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

using adstest::AdsWorld;
using testsupport::LocalHttpServer;

namespace {

class InternetCheckerTest : public AdsWorld {
protected:
    InternetChecker* makeChecker(const std::string& url)
    {
        eng::PlatformSettings::MutableInternet().probeUrl = url;
        eng::PlatformSettings::MutableInternet().timeoutSeconds = 2;
        // Listening before the checker exists: it probes as soon as it is enabled, and a refused
        // connection may be answered before AddComponent returns.
        InternetChecker::OnInternetConnectionCheckedEvent.Add(this, [this](bool r) { mResults.push_back(r); });
        InternetChecker::OnInternetAvailableEvent.Add(this, [this] { ++mAvailableEvents; });
        auto* checker = eng::GameObject::Create("InternetChecker")->AddComponent<InternetChecker>();
        eng::GameObject* bannerObject = eng::GameObject::Create("NoInternetBanner");
        auto* rt = bannerObject->AddComponent<eng::RectTransform>();
        // The height of 120 sets the slide distance: hidden means two heights up, so from y = -60
        // the banner waits at -60 + 240 = 180.
        rt->SetSizeDelta({1080, 120});
        rt->SetAnchoredPosition({0, -60});
        bannerObject->SetActive(false);
        // Assigned before the first frame runs; the banner is not shown until later, so the
        // checker can exist without it up to here.
        checker->banner = rt;
        return checker;
    }
    // The count is the total since mResults was last empty, not a number of further probes: pass 2
    // to wait for the second one.
    bool runUntilChecks(size_t count) { return RunUntil([&] { return mResults.size() >= count; }); }

    // SetUp does not clear this. A test that rebuilds the world must do so itself, or
    // runUntilChecks(1) returns at once on an old entry.
    std::vector<bool> mResults;
    int mAvailableEvents = 0;
};

}  // namespace

TEST_F(InternetCheckerTest, ProbeResultFollowsTheServer)
{
    struct Case {
        const char* name;
        int status;
        bool refuse;
        bool online;
    };
    // For "refuses" the status of 200 plays no part, since the probe goes to the refusing URL and
    // not to this server.
    const Case cases[] = {{"answers", 200, false, true}, {"refuses", 200, true, false}, {"server_error", 500, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        mResults.clear();
        mAvailableEvents = 0;
        LocalHttpServer server(c.status);
        makeChecker(c.refuse ? LocalHttpServer::RefusingUrl() : server.Url("/ping"));
        ASSERT_TRUE(runUntilChecks(1));
        EXPECT_EQ(mResults[0], c.online);
        EXPECT_EQ(InternetChecker::InternetAvailable(), c.online);
        // A refused probe never reaches this server, so its request list is empty and at(0) would
        // throw.
        if (!c.refuse) {
            EXPECT_EQ(server.Requests().at(0), "HEAD /ping HTTP/1.1");
        }
        EXPECT_EQ(mAvailableEvents, 0) << "the available event waits 5 s";
        ASSERT_TRUE(runUntilChecks(2));
        // The second probe comes after the 5 s wait, so by now the event has had its time: once
        // when online, not at all when offline.
        EXPECT_EQ(mAvailableEvents, c.online ? 1 : 0);
    }
}

TEST_F(InternetCheckerTest, RegisteredControlsFollowTheConnection)
{
    LocalHttpServer server(200);
    auto* checker = makeChecker(server.Url());
    auto* ads = eng::GameObject::Create("AdsButton")->AddComponent<eng::Button>();
    auto* buy = eng::GameObject::Create("BuyButton")->AddComponent<eng::Button>();
    auto* booster = eng::GameObject::Create("BoosterButton")->AddComponent<BoosterBaseBtn>();
    InternetChecker::RegisterButton(ads);
    InternetChecker::RegisterButton(ads);  // once only
    InternetChecker::RegisterButton(buy);
    InternetChecker::RegisterBoosterButton(booster);
    ASSERT_TRUE(runUntilChecks(1));
    EXPECT_TRUE(ads->interactable);
    // The counter is a number of locks, not a flag, so the checker must release exactly what it
    // took: 0 online, 1 offline, 0 again after unregistering.
    EXPECT_EQ(booster->lockCounter, 0);

    // The status changes before the probe is requested, otherwise the probe could still receive
    // the old answer.
    server.SetStatus(503);
    InternetChecker::CheckInternetConnectionImmediate();
    ASSERT_TRUE(runUntilChecks(2));
    EXPECT_FALSE(checker->internetAvailable);
    EXPECT_FALSE(ads->interactable);
    EXPECT_FALSE(buy->interactable);
    EXPECT_EQ(booster->lockCounter, 1);

    // Another offline probe changes nothing: the booster's lock is taken once.
    InternetChecker::CheckInternetConnectionImmediate();
    ASSERT_TRUE(runUntilChecks(3));
    EXPECT_EQ(booster->lockCounter, 1);

    // Unregistering while offline gives the control back at once, without waiting for a probe to
    // succeed.
    InternetChecker::UnregisterButton(buy);
    EXPECT_TRUE(buy->interactable);
    InternetChecker::UnregisterBoosterButton(booster);
    EXPECT_EQ(booster->lockCounter, 0);

    server.SetStatus(200);
    InternetChecker::CheckInternetConnectionImmediate();
    ASSERT_TRUE(runUntilChecks(4));
    // The button that stayed registered recovers through the probe. The booster was released
    // earlier, and a second release would take its counter to -1.
    EXPECT_TRUE(ads->interactable);
    EXPECT_EQ(booster->lockCounter, 0) << "an unregistered booster is left alone";
}

TEST_F(InternetCheckerTest, OfflineBannerAtMostEveryTwentySeconds)
{
    auto* checker = makeChecker(LocalHttpServer::RefusingUrl());
    // Measured on the clock the checker itself reads for its 20-second limit, so the check is exact
    // whatever the frame in which the probe's answer comes back.
    std::vector<eng::DateTime> shownAt;
    int lastCount = 0;
    const eng::DateTime start = eng::Clock::UtcNow();
    // 65 * 60 = 3900 frames, or 65 simulated seconds. Stepping one frame at a time dates a new
    // showing to the frame in which the count changed.
    for (int frame = 0; frame < 65 * 60; ++frame) {
        RunWithNetwork(1.0 / 60.0);
        if (checker->PanelShowCount() != lastCount) {
            lastCount = checker->PanelShowCount();
            shownAt.push_back(eng::Clock::UtcNow());
        }
    }
    // First showing after the first probe and its 5 s wait; later ones only once 20 s have passed,
    // at the end of a probe cycle (about 5 s plus the request; longer on a busy machine).
    ASSERT_GE(shownAt.size(), 2u);
    EXPECT_LT(eng::DateTime::TotalSecondsBetween(start, shownAt[0]), 10.0);
    for (size_t i = 1; i < shownAt.size(); ++i)
        EXPECT_GE(eng::DateTime::TotalSecondsBetween(shownAt[i - 1], shownAt[i]), InternetChecker::kPanelMinInterval);
    // Four showings need three gaps of 20 s, 60 s in all, which fits into 65 s; a fifth would need
    // 80 s.
    EXPECT_LE(shownAt.size(), 4u);
}

TEST_F(InternetCheckerTest, TouchingADisabledControlShowsTheBannerWithinTheTwentySeconds)
{
    auto* checker = makeChecker(LocalHttpServer::RefusingUrl());
    auto* button = eng::GameObject::Create("AdsButton")->AddComponent<eng::Button>();
    auto* helper = button->gameObject()->AddComponent<NoInternetBtnHelper>();
    // This showing starts the 20-second limit that the later touch has to get past.
    ASSERT_TRUE(RunUntil([&] { return checker->PanelShowCount() == 1; }));  // the probe loop's own showing
    helper->OnPointerDown(eng::PointerEventData{});
    EXPECT_EQ(checker->PanelShowCount(), 1) << "already visible: nothing more";
    Run(5.5);  // the banner has slid away
    ASSERT_FALSE(checker->PanelVisible());
    helper->OnPointerDown(eng::PointerEventData{});
    // Only about 5.5 s have passed since the first showing, so the probe loop could not show the
    // banner yet; a touch is not held to that limit.
    EXPECT_EQ(checker->PanelShowCount(), 2);
    EXPECT_TRUE(checker->PanelVisible());
}

TEST_F(InternetCheckerTest, BannerSlidesDownStaysAndGoesBack)
{
    auto* checker = makeChecker(LocalHttpServer::RefusingUrl());
    ASSERT_TRUE(runUntilChecks(1));
    auto* rt = checker->banner.Get();
    // Read before the first showing, while the banner still has its resting place; the slide moves
    // it away from there.
    const eng::Vector2 shown = rt->anchoredPosition();
    InternetChecker::ShowWarningPanel("no ads right now");
    EXPECT_TRUE(checker->PanelVisible());
    EXPECT_NEAR(rt->anchoredPosition().y, shown.y + 240, 0.01) << "starts hidden, two heights up";
    // The three runs add up: fully down at 0.6 s, still visible at 4.6 s, gone by 5.2 s.
    Run(0.6);
    EXPECT_NEAR(rt->anchoredPosition().y, shown.y, 0.01);
    Run(4.0);
    EXPECT_TRUE(checker->PanelVisible());
    Run(0.6);
    EXPECT_FALSE(checker->PanelVisible());
    EXPECT_NEAR(rt->anchoredPosition().y, shown.y + 240, 0.01);
}

TEST_F(InternetCheckerTest, DisablingTheCheckerStopsItsProbesAndEnablingStartsOneLoop)
{
    LocalHttpServer server(200);
    auto* checker = makeChecker(server.Url());
    ASSERT_TRUE(runUntilChecks(1));
    checker->SetEnabled(false);
    // 12 s covers two of the 5 s waits, so a loop that was still alive would have sent further
    // requests.
    RunWithNetwork(12);
    EXPECT_EQ(server.Requests().size(), 1u) << "no probe while disabled";
    EXPECT_EQ(mResults.size(), 1u);

    checker->SetEnabled(true);
    ASSERT_TRUE(runUntilChecks(2));
    RunWithNetwork(4);  // inside the 5 s between probes: a single loop asks once
    // Requests and results are both counted, so neither an extra probe nor an answer delivered
    // twice goes unnoticed.
    EXPECT_EQ(server.Requests().size(), 2u) << "one probe loop, not two";
    EXPECT_EQ(mResults.size(), 2u);
}
