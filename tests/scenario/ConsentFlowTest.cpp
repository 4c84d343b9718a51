// The consent check at launch through the local consent kit, what the services receive, and the
// privacy-settings window reached from the options screen.

#include "GameWorld.h"

#include "engine/net/LocalHttpServer.h"

#include "analytics/AppMetricsLifeCycleModule.h"
#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "ads/AdsManager.h"
#include "services/GDPRManager.h"
#include "localization/LocalizationManager.h"
#include "ui/GDPRScreen.h"
#include "ui/OptionsScreen.h"

#include "engine/input/Input.h"
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"
#include "engine/sdk/appmetrics/AppMetricsAgent.h"
#include "engine/sdk/attribution/AttributionAgent.h"
#include "engine/sdk/social/SocialAgent.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/sdk/consent/ConsentController.h"
#include "engine/sdk/consent/ConsentKit.h"
#include "engine/sdk/local/consent/LocalConsentKitControls.h"
#include "engine/sdk/local/consent/ConsentKitView.h"
#include "engine/ui/TextLabel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace scenario {
namespace {

using eng::ConsentKit;
using eng::LocalConsentKitControls;

// Keeps each event's own parameters as text.
class ParamsSink : public IGameEventsAnalytics {
public:
    struct Event {
        std::string name;
        std::map<std::string, std::string> params;
    };
    // The second parameter set is left unnamed and dropped. Values are turned into text so that
    // the tests can compare flags and names alike, for example "false" for a refused ad consent.
    void SendEvent(GameEventsNames name, const EventParams& params, const EventParams&) override
    {
        Event e{std::string(GameEventsNamesName(name)), {}};
        for (const auto& [key, value] : params)
            e.params[key] = EventValueToString(value);
        events.push_back(std::move(e));
    }
    // Returns copies in the order the events arrived, so back() is the latest one and the result
    // stays valid while more events come in.
    std::vector<Event> Named(const std::string& name) const
    {
        std::vector<Event> out;
        std::copy_if(events.begin(), events.end(), std::back_inserter(out), [&](const Event& e) { return e.name == name; });
        return out;
    }
    std::vector<Event> events;
};

// A file that does not exist gives 0, because the first read already fails. The tests use that 0
// for "nothing was recorded", whether the journal is empty or was not created.
size_t LineCount(const std::string& path)
{
    std::ifstream in(path);
    size_t n = 0;
    std::string line;
    while (std::getline(in, line))
        ++n;
    return n;
}

class ConsentFlowTest : public GameWorld {
protected:
    void LaunchWithZone(const std::string& zone)
    {
        // The zone has to be in place before Launch(), since the consent check runs as part of the
        // launch.
        ASSERT_TRUE(eng::PlatformSettings::ApplyOverride("consent.zone", zone));
        Launch();
        GameEventsAnalyticsManager::instance->SetupDI({&events, &params});
    }

    // A manager that does not exist yet counts as not settled, so this can be polled from the
    // first frame on.
    static bool Settled() { return GDPRManager::s_instance != nullptr && GDPRManager::s_instance->ConsentSettled(); }

    // The app closed and opened again on the same data folder, with a collector listening.
    void Relaunch(const std::string& zone, const std::string& collectorUrl)
    {
        // The order matters: the running game goes first, then the static state, and only then are
        // the paths and settings put back for the next launch. The data folder stays the same, so
        // what the kit and the preferences saved there is found again.
        session.reset();
        eng::StaticState::ResetAll();
        eng::Paths::SetDataDir(dataDir);
        eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR);
        PrepareSettings();
        ASSERT_TRUE(eng::PlatformSettings::ApplyOverride("collector.url", collectorUrl));
        // Makes the new launch start from the preferences file as it is on disk, including
        // whatever a test has just done to it.
        eng::PlayerPrefs::Reload();
        // Counts starts from zero again, so that waiting for one started level means a level of
        // this launch.
        levelsStarted = 0;
        LaunchWithZone(zone);
    }

    // Frames in wall time too, so answers over a real socket come in.
    void FramesFor(double seconds)
    {
        // The limit is real time, so the number of frames differs from run to run. The steady
        // clock keeps it independent of changes to the system time, and 1.5 seconds become 1500
        // whole milliseconds.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static eng::ConsentKitView* KitView() { return LocalConsentKitControls::Window(); }
    // Looks up the window at the moment of the tap and returns false when there is none, which
    // lets the caller's assertion fail without a null access. The plain function pointer accepts
    // only lambdas that capture nothing.
    bool TapKit(eng::Button* (*pick)(eng::ConsentKitView&))
    {
        eng::ConsentKitView* view = KitView();
        return view != nullptr && Tap(pick(*view));
    }
    // Compares the whole recorded text including the argument, so "SetConsent(false)" is not
    // satisfied by a call that granted consent.
    static bool HasCall(const std::string& name)
    {
        const auto& calls = eng::LocalAdNetworkControls::Calls();
        return std::any_of(calls.begin(), calls.end(), [&](const auto& c) { return c.name == name; });
    }

    // With SEEKCOZY_SCREEN_TOUR_DIR set, the frame is saved there as PNG.
    void Save(const std::string& name)
    {
        if (const char* dir = std::getenv("SEEKCOZY_SCREEN_TOUR_DIR"))
            session->SaveScreenshot(std::string(dir) + "/" + name + ".png");
    }

    ParamsSink params;
};

TEST_F(ConsentFlowTest, WithoutADialogAllFlagsHoldAndTheFlowGoesOnWithinAFewFrames)
{
    LaunchWithZone("none");
    // At 60 frames a second, 0.1 seconds are the six frames named in the message.
    EXPECT_TRUE(RunUntil(Settled, 0.1f)) << "settled within six frames";
    EXPECT_TRUE(GDPRManager::GdprAccepted());
    EXPECT_TRUE(GDPRManager::AdsAccepted());
    EXPECT_TRUE(GDPRManager::AnalyticsAccepted());
    EXPECT_NE(AdsManager::instance, nullptr) << "the services under the services object have started";
    EXPECT_TRUE(RunUntil([this] { return levelsStarted == 1; }, 10.0f));
    EXPECT_FALSE(GDPRManager::CanShowGDPRBtn()) << "this player never saw the kit's dialog";
    int termsHidden = 0;
    UIManager::GetGDPRScreen()->GetComponent<GDPRScreen>()->Show([&] { ++termsHidden; });
    // No frame runs between Show() and this check, so the callback has to come from within Show()
    // itself.
    EXPECT_EQ(termsHidden, 1) << "English asks for no terms screen";

    OptionsScreen* options = UIManager::GetOptionsScreen();
    ASSERT_NE(options, nullptr);
    options->Show();
    // Gives the options screen time to open, so that the hidden privacy button is judged on a
    // screen that is up.
    Frames(30);
    EXPECT_FALSE(options->gdprBtn->gameObject()->activeSelf());
}

TEST_F(ConsentFlowTest, TheDialogHoldsTheLaunchAndARefusalOfAdvertisingReachesTheAdNetwork)
{
    LaunchWithZone("gdpr");
    // Three seconds without an answer must leave everything waiting: no consent settled, no ads
    // manager and no level started.
    Seconds(3);
    ASSERT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::Dialog);
    ASSERT_TRUE(KitView()->dialog->activeInHierarchy());
    EXPECT_FALSE(Settled());
    EXPECT_EQ(AdsManager::instance, nullptr) << "nothing under the services object starts before consent";
    EXPECT_EQ(levelsStarted, 0);

    // Back on the dialog keeps it open: it has no close button and waits for a decision.
    eng::Input::OnBackEvent().Invoke();
    EXPECT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::Dialog);

    ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.manageBtn.Get(); }));
    ASSERT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::Manage);
    // One tap turns advertising off and analytics is left alone. That is why the saved flags below
    // are 0 for ads, 1 for analytics and 1 for the answered dialog.
    ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.adsToggle.Get(); }));
    EXPECT_EQ(KitView()->adsState->text(), "Off");
    Save("consent_manage");
    ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.saveBtn.Get(); }));
    ASSERT_TRUE(RunUntil(Settled, 0.2f));
    Frames(5);

    // The default of -1 tells a flag that was never written from a stored 0, so a missing key
    // fails the check.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("savedata_gdpr_ads_accepted", -1), 0);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("savedata_gdpr_analytics_accepted", -1), 1);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("savedata_gdpr_accepted", -1), 1);
    EXPECT_TRUE(HasCall("SetConsent(false)"));
    EXPECT_FALSE(eng::LocalAdNetworkControls::Consent());
    EXPECT_EQ(eng::LocalAdNetworkControls::MetaData().at("do_not_sell"), "true")
        << "the ad network's own start-up default does not overrule the refusal";

    const auto accepted = params.Named("popup_show");
    ASSERT_FALSE(accepted.empty());
    // The latest popup event is the answer. It says "accept" although advertising was refused,
    // because the status tells that the dialog was answered and ad_accepted carries the choice.
    EXPECT_EQ(accepted.back().params.at("type"), "gdpr");
    EXPECT_EQ(accepted.back().params.at("status"), "accept");
    EXPECT_EQ(accepted.back().params.at("ad_accepted"), "false");
    const auto saved = params.Named("privacy_settings_saved");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].params.at("source"), "dialog");
    ASSERT_EQ(params.Named("privacy_policy_accepted").size(), 1u);
    EXPECT_EQ(params.Named("privacy_policy_accepted")[0].params.at("type"), "gdpr");
    EXPECT_TRUE(GDPRManager::CanShowGDPRBtn());
    EXPECT_TRUE(RunUntil([this] { return levelsStarted == 1; }, 10.0f));
}

TEST_F(ConsentFlowTest, AnalyticsWithdrawnInTheSettingsWindowStopsTrackingAndDropsWhatFollows)
{
    LaunchWithZone("gdpr");
    ASSERT_TRUE(RunUntil([] { return LocalConsentKitControls::CurrentView() == LocalConsentKitControls::View::Dialog; }, 1.0f));
    ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.acceptAllBtn.Get(); }));
    ASSERT_TRUE(RunUntil([this] { return levelsStarted == 1; }, 10.0f));
    Seconds(1);
    // Establishes that tracking runs before the withdrawal, so the stopped state checked later can
    // only come from what the test does in between.
    EXPECT_FALSE(eng::AttributionAgent::IsTrackingStopped());

    OptionsScreen* options = UIManager::GetOptionsScreen();
    options->Show();
    ASSERT_TRUE(RunUntil([&] { return Opened(options, options->gdprBtn.Get()); }, 2.0f))
        << "the privacy button is offered once the kit's dialog was accepted";
    Save("options_with_privacy");

    // Back closes the privacy window the way its close button does and leaves the options open.
    ASSERT_TRUE(Tap(options->gdprBtn.Get()));
    ASSERT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::Settings);
    Save("privacy_settings");
    // The options screen lies under the privacy window, and one Back may close only the window on
    // top.
    eng::Input::OnBackEvent().Invoke();
    Frames(2);
    EXPECT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::None);
    EXPECT_FALSE(KitView()->options->activeInHierarchy());
    EXPECT_TRUE(options->IsShown());

    ASSERT_TRUE(Tap(options->gdprBtn.Get()));
    ASSERT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::Settings) << "opened again";
    ASSERT_TRUE(KitView()->options->activeInHierarchy());
    // Analytics was granted by "accept all", so this one tap withdraws it; the save that follows
    // makes the choice count.
    ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.analyticsToggle.Get(); }));
    ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.saveBtn.Get(); }));
    EXPECT_FALSE(GDPRManager::AnalyticsAccepted());
    EXPECT_TRUE(eng::AttributionAgent::IsTrackingStopped());
    EXPECT_FALSE(AppMetricsLifeCycleModule::Instance().config().statisticsSending);

    const std::string attributionJournal = dataDir + "/analytics/attribution.jsonl";
    // Both counts are taken after the save, so that lines or events written by the withdrawal
    // itself are not mistaken for ones that slipped through.
    const size_t attributionBefore = LineCount(attributionJournal);
    const size_t eventsBefore = params.events.size();
    AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_3();
    GameEventsAnalyticsManager::SendEvent__shop_open();
    // Seeing the event in the queue first proves that it was really raised. The empty queue and
    // the unchanged journal afterwards then show that it was discarded on delivery.
    EXPECT_EQ(AdsTargetingAnalyticsManager::QueuedCount(), 1u) << "queued as usual";
    Frames(10);
    EXPECT_EQ(AdsTargetingAnalyticsManager::QueuedCount(), 0u);
    EXPECT_EQ(LineCount(attributionJournal), attributionBefore) << "dropped at delivery";
    EXPECT_EQ(params.events.size(), eventsBefore) << "game events after the withdrawal are dropped too";
}

TEST_F(ConsentFlowTest, AFailingKitStillEndsTheCheckWithTheSavedFlags)
{
    // The kit cannot work with this zone. The check must then end as quickly as it does without a
    // dialog, and since nothing was refused before, the saved flags still read as accepted.
    LaunchWithZone("martian");
    EXPECT_TRUE(RunUntil(Settled, 0.1f));
    EXPECT_TRUE(GDPRManager::AdsAccepted());
    EXPECT_NE(AdsManager::instance, nullptr);
    EXPECT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::None);
}

TEST_F(ConsentFlowTest, AKitThatNeverStartsDoesNotHoldTheLaunch)
{
    LaunchWithZone("gdpr");
    GDPRManager::s_instance->GDPRGO->SetActive(false); // before its first frame: no controller is ever made
    // Expected to fail: the launch does wait for the kit at first. Together with the next line
    // this places the moment it gives up between 1 and 11 seconds.
    EXPECT_FALSE(RunUntil(Settled, 1.0f));
    EXPECT_TRUE(RunUntil(Settled, 10.0f));
    EXPECT_TRUE(RunUntil([this] { return levelsStarted == 1; }, 10.0f));
}

// The region service decides the zone; when it cannot be reached or says nothing useful the kit
// asks as in the "gdpr" zone with a minimum age of 16.
TEST_F(ConsentFlowTest, TheRegionServiceDecidesAndItsAbsenceMeansGdprAt16)
{
    struct Case {
        const char* name;
        int status;
        const char* body;
        // Uses an address that refuses connections in place of the server's own, so status and
        // body play no part in that case.
        bool refuse;
        const char* zone;
        int minAge;
        bool dialog;
    };
    // Only the first answer names an age, so 13 is taken from it. The answer "none" comes without
    // one and keeps the default of 16, but shows no dialog. The three failures all end at "gdpr"
    // with 16.
    const Case cases[] = {
        {"ccpa answer", 200, R"({"zone":"ccpa","min_age":13})", false, "ccpa", 13, true},
        {"no zone", 200, R"({"zone":"none"})", false, "none", 16, false},
        {"unreachable", 0, "", true, "gdpr", 16, true},
        {"server error", 503, "down", false, "gdpr", 16, true},
        {"not json", 200, "<html>", false, "gdpr", 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        testsupport::LocalHttpServer server(c.status, c.body);
        ASSERT_TRUE(eng::PlatformSettings::ApplyOverride(
            "consent.region_url", c.refuse ? testsupport::LocalHttpServer::RefusingUrl() : server.Url("/region")));
        // Launched without a consent.zone override, so that the region service is what decides.
        Launch();
        // the answer comes over a real socket: frames go by in wall time too
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Either a settled check or an open dialog is an outcome, so the loop stops at whichever
        // comes first. After 5 seconds it stops anyway and the checks below report what is wrong.
        while (!Settled() && LocalConsentKitControls::CurrentView() != LocalConsentKitControls::View::Dialog &&
               std::chrono::steady_clock::now() < until) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(ConsentKit::Saved().zone, c.zone);
        EXPECT_EQ(ConsentKit::Saved().minAge, c.minAge);
        EXPECT_EQ(LocalConsentKitControls::CurrentView() == LocalConsentKitControls::View::Dialog, c.dialog);
        // An open dialog has not been answered yet, so the check is settled exactly in the cases
        // that show none.
        EXPECT_EQ(Settled(), !c.dialog);
    }
}

// With a collector set, all three analytics SDKs post their journals; without analytics consent
// none of them posts anything.
TEST_F(ConsentFlowTest, TheThreeJournalsReachTheCollectorOnlyWithAnalyticsConsent)
{
    for (const bool consent : {true, false}) {
        SCOPED_TRACE(consent ? "analytics accepted" : "analytics refused");
        TearDown();
        SetUp();
        testsupport::LocalHttpServer collector(200, "{}");
        ASSERT_TRUE(eng::PlatformSettings::ApplyOverride("collector.url", collector.Url("/collect")));
        if (!consent) {
            // Written and saved before the launch, so that the refusal already holds when the
            // analytics SDKs start.
            eng::PlayerPrefs::SetInt("savedata_gdpr_analytics_accepted", 0);
            eng::PlayerPrefs::Save();
        }
        Launch(true);
        ASSERT_TRUE(RunUntil([this] { return levelsStarted >= 1; }, 10.0f));
        std::set<std::string> sources;
        // With consent the loop ends as soon as three sources have been seen, at the latest after
        // 10 seconds. Without consent it is meant to run the full second, to give a wrong post
        // time to arrive.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(consent ? 10 : 1);
        while (std::chrono::steady_clock::now() < until && sources.size() < 3) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The collector hands back everything received so far, so the set is rebuilt on each
            // round, and several posts from one SDK count as one source.
            sources.clear();
            for (const std::string& body : collector.Bodies())
                sources.insert(nlohmann::json::parse(body).at("source").get<std::string>());
        }
        if (consent)
            EXPECT_EQ(sources, (std::set<std::string>{"app_metrics", "attribution", "social"}));
        else {
            EXPECT_EQ(LineCount(dataDir + "/analytics/social.jsonl"), 0u) << "nothing is recorded for later either";
            EXPECT_TRUE(collector.Requests().empty()) << collector.Requests().size() << " posts without consent";
        }
    }
}

// The game's own terms screen: only where the locale asks for terms, once; Back answers like its
// yes button, its only way out, and the flow goes on.
TEST_F(ConsentFlowTest, TheTermsScreenShowsOnceWhereTheLocaleAsksAndBackClosesItLikeYes)
{
    // The locale is an option of the session, so the usual launch helper does not serve here. The
    // session, the level counter, the scene and the event sinks are set up by hand, in that order.
    eng::HeadlessPlatform::Options german;
    german.locale = {"de", "DE", ""};
    session = std::make_unique<eng::HeadlessSession>(german);
    MainController::OnLevelStartedEvent.Add(this, [this] { ++levelsStarted; });
    root = MainSceneBuilder::BuildMainScene();
    GameEventsAnalyticsManager::instance->SetupDI({&events, &params});
    ASSERT_TRUE(RunUntil([this] { return levelsStarted == 1; }, 10.0f));
    ASSERT_TRUE(LocalizationManager::TOSisActiveForCurLocale());
    auto* terms = dynamic_cast<GDPRScreen*>(UIManager::GetGDPRScreen());
    ASSERT_NE(terms, nullptr);
    int hidden = 0;
    for (const bool viaBack : {false, true}) {
        SCOPED_TRACE(viaBack ? "back" : "yes");
        // The screen marks itself as shown, and a marked screen is skipped. Without deleting the
        // key, the second pass would get its callback at once and find no screen to close.
        eng::PlayerPrefs::DeleteKey("savedata_gdpr_showed");
        hidden = 0;
        const size_t before = params.Named("popup_show").size();
        terms->Show([&] { ++hidden; });
        ASSERT_TRUE(RunUntil([&] { return Opened(terms, terms->yesBtn.Get()); }, 2.0f));
        Save("terms_screen");
        // Already set while the screen is still open, so the mark means that the terms were shown
        // and does not wait for an answer.
        EXPECT_EQ(eng::PlayerPrefs::GetInt("savedata_gdpr_showed", 0), 1);
        if (viaBack)
            eng::Input::OnBackEvent().Invoke();
        else
            ASSERT_TRUE(Tap(terms->yesBtn.Get()));
        ASSERT_TRUE(RunUntil([&] { return !terms->gameObject()->activeSelf(); }, 2.0f));
        EXPECT_EQ(hidden, 1);
        std::vector<std::string> statuses;
        for (const auto& e : params.Named("popup_show"))
            if (e.params.at("type") == "gdpr")
                statuses.push_back(e.params.at("status"));
        statuses.erase(statuses.begin(), statuses.begin() + static_cast<std::ptrdiff_t>(std::min(before, statuses.size())));
        // Both ways out must report the same steps in the same order: Back has to send "accept"
        // before "close", just as the yes button does.
        EXPECT_EQ(statuses, (std::vector<std::string>{"show", "accept", "close"}));
    }
    hidden = 0;
    // The key is still set from the last pass, so the callback must run inside Show(), with no
    // frame in between and no screen to answer.
    terms->Show([&] { ++hidden; });
    EXPECT_EQ(hidden, 1) << "shown once";
}

// The first dialog's refusal is one tap, like its acceptance: a button of the same size and colour.
TEST_F(ConsentFlowTest, TheDialogOffersRejectAllAsPlainlyAsAcceptAll)
{
    LaunchWithZone("gdpr");
    ASSERT_TRUE(RunUntil([] { return LocalConsentKitControls::CurrentView() == LocalConsentKitControls::View::Dialog; }, 1.0f));
    eng::ConsentKitView* view = KitView();
    ASSERT_NE(view, nullptr);
    eng::Button* reject = view->rejectAllBtn.Get();
    eng::Button* accept = view->acceptAllBtn.Get();
    ASSERT_NE(reject, nullptr);
    // Being drawn like the accept button is not enough; the reject button must take taps as well.
    ASSERT_TRUE(Live(reject));
    const auto* rejectRect = reject->gameObject()->GetComponent<eng::RectTransform>();
    const auto* acceptRect = accept->gameObject()->GetComponent<eng::RectTransform>();
    EXPECT_EQ(rejectRect->rect().width, acceptRect->rect().width);
    EXPECT_EQ(rejectRect->rect().height, acceptRect->rect().height);
    EXPECT_EQ(reject->targetGraphic->color, accept->targetGraphic->color);
    const auto* rejectLabel = reject->gameObject()->GetComponentInChildren<eng::TextLabel>();
    const auto* acceptLabel = accept->gameObject()->GetComponentInChildren<eng::TextLabel>();
    EXPECT_EQ(rejectLabel->fontSize, acceptLabel->fontSize);
    EXPECT_EQ(rejectLabel->color, acceptLabel->color);
    Save("consent_dialog");

    ASSERT_TRUE(Tap(reject));
    ASSERT_TRUE(RunUntil(Settled, 0.2f));
    EXPECT_FALSE(GDPRManager::AdsAccepted());
    EXPECT_FALSE(GDPRManager::AnalyticsAccepted());
    EXPECT_TRUE(GDPRManager::GdprAccepted()) << "the dialog is answered";
    // The answer is stored apart from the choices: refusing everything still marks the policy as
    // accepted, while ads and analytics stay off. The launch can go on after such an answer.
    EXPECT_TRUE(ConsentKit::Saved().policyAccepted);
    EXPECT_FALSE(ConsentKit::Saved().ads);
    EXPECT_FALSE(ConsentKit::Saved().analytics);
    EXPECT_TRUE(params.Named("privacy_settings_saved").empty()) << "analytics refused: not even this is delivered";
    EXPECT_TRUE(RunUntil([this] { return levelsStarted == 1; }, 10.0f));
}

// What the player chose in the kit is the truth at every launch: a lost, damaged or rewritten
// preferences file turns no refusal back into consent, and nothing leaves the device.
TEST_F(ConsentFlowTest, ARefusalSavedByTheKitHoldsWhateverHappensToThePreferencesFile)
{
    struct Case {
        const char* what;
        // Called after the refusal was saved and while the first game is still loaded, just before
        // the second launch.
        std::function<void(const std::string& prefsPath)> damage;
    };
    const Case cases[] = {
        {"deleted", [](const std::string& path) { std::filesystem::remove(path); }},
        {"one damaged byte",
         [](const std::string& path) {
             // Opening for both reading and writing keeps the existing content, so only the first
             // byte changes. Opening for writing alone would empty the file.
             std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(0);
             f.put('\0');
         }},
        {"flags rewritten to 1",
         [](const std::string&) {
             // This file is intact and readable but says the opposite of what the player chose, so
             // it is written through the preferences themselves and the path is not needed.
             for (const char* key : {"savedata_gdpr_accepted", "savedata_gdpr_ads_accepted",
                                     "savedata_gdpr_analytics_accepted"})
                 eng::PlayerPrefs::SetInt(key, 1);
             eng::PlayerPrefs::Save();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        testsupport::LocalHttpServer collector(200, "{}");
        // Used for the first launch too, because it sets the collector's address before the game
        // starts.
        Relaunch("gdpr", collector.Url("/collect"));
        ASSERT_TRUE(RunUntil([] { return LocalConsentKitControls::CurrentView() == LocalConsentKitControls::View::Dialog; }, 1.0f));
        ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.manageBtn.Get(); }));
        ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.adsToggle.Get(); }));
        ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.analyticsToggle.Get(); }));
        ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.saveBtn.Get(); }));
        ASSERT_TRUE(RunUntil([this] { return levelsStarted == 1; }, 10.0f));
        ASSERT_FALSE(GDPRManager::AnalyticsAccepted());

        c.damage(eng::Paths::Join(dataDir, eng::PlayerPrefs::FileName()));
        Relaunch("gdpr", collector.Url("/collect"));
        ASSERT_TRUE(RunUntil([this] { return levelsStarted == 1; }, 10.0f));
        // Real time has to pass before an empty collector means anything, since a post would
        // arrive over a socket.
        FramesFor(1.5);
        EXPECT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::None) << "the player is not asked again";
        EXPECT_FALSE(GDPRManager::AnalyticsAccepted());
        EXPECT_FALSE(GDPRManager::AdsAccepted());
        // The stored flag must have been put back to 0 from the kit's own record. With the file
        // deleted, a key that nobody rewrote would read as -1.
        EXPECT_EQ(eng::PlayerPrefs::GetInt("savedata_gdpr_analytics_accepted", -1), 0);
        EXPECT_FALSE(eng::LocalAdNetworkControls::Consent());
        EXPECT_TRUE(eng::AttributionAgent::IsTrackingStopped());
        // One collector serves both launches of a case, so this also covers the time before the
        // file was damaged.
        EXPECT_TRUE(collector.Requests().empty()) << collector.Requests().size() << " posts under a refusal";
    }
}

// What is recorded while analytics is refused is never posted, not even after a later grant: the
// social SDK's app activation under the refusal is not kept for later.
TEST_F(ConsentFlowTest, NothingRecordedUnderARefusalIsPostedAfterALaterGrant)
{
    testsupport::LocalHttpServer collector(200, "{}");
    Relaunch("gdpr", collector.Url("/collect"));
    ASSERT_TRUE(RunUntil([] { return LocalConsentKitControls::CurrentView() == LocalConsentKitControls::View::Dialog; }, 1.0f));
    ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.manageBtn.Get(); }));
    ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.analyticsToggle.Get(); }));
    ASSERT_TRUE(TapKit([](eng::ConsentKitView& v) { return v.saveBtn.Get(); }));
    ASSERT_TRUE(RunUntil([this] { return levelsStarted == 1; }, 10.0f));
    FramesFor(1.0);
    ASSERT_TRUE(eng::SocialAgent::IsInitialized()) << "the social SDK started under the refusal";
    EXPECT_EQ(LineCount(dataDir + "/analytics/social.jsonl"), 0u);

    // The names serve twice: as the journals' file names and as the "source" field of the posts.
    const std::string journals[] = {"app_metrics", "attribution", "social"};
    std::map<std::string, size_t> linesAtGrant;
    // The number of lines at the moment of the grant is the mark that separates what was recorded
    // under the refusal from what came after it.
    for (const std::string& name : journals)
        linesAtGrant[name] = LineCount(dataDir + "/analytics/" + name + ".jsonl");
    EXPECT_EQ(linesAtGrant["app_metrics"], 0u) << "not even the SDK's own activation is written under the refusal";
    ConsentKit::ShowPrivacySettings();
    // Drives the kit through its controls and not by taps; as in the window, the change counts
    // only after the save.
    LocalConsentKitControls::UserSetAnalytics(true);
    LocalConsentKitControls::UserSave();
    ASSERT_TRUE(GDPRManager::AnalyticsAccepted());
    AdsTargetingAnalyticsManager::LOG_EVENT_LEVEL_COMPLETED_3();
    FramesFor(2.0);

    std::set<std::string> sources;
    for (const std::string& body : collector.Bodies()) {
        const auto post = nlohmann::json::parse(body);
        const std::string source = post.at("source");
        sources.insert(source);
        for (const auto& line : post.at("lines")) {
            // A posted line must be numbered above the lines present at the grant. If a journal
            // held 2 lines then, numbers 1 and 2 would fail here and 3 would pass.
            EXPECT_GT(line.at("seq").get<size_t>(), linesAtGrant[source]) << source << ": " << line.dump();
            // Lines without an event name read as an empty string and pass. The activation belongs
            // to the time of the refusal and must not be sent late.
            EXPECT_NE(line.value("event", ""), "activate_app");
        }
    }
    // Without this check the loop above would also pass if nothing had been posted at all.
    EXPECT_EQ(sources.count("social"), 1u) << "what follows the grant is posted";
}

} // namespace
} // namespace scenario
