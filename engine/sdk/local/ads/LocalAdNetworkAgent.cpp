/*
 * Simulates an ad network inside the process. Calls from the game change one shared Network record
 * and queue their outcomes as timed actions; LocalAdNetworkControls::Update, pumped by the host
 * object, advances the clock and runs the actions that are due. Listeners are invoked only from
 * queued actions, so a game callback never runs inside the request that caused it. Init creates
 * the host and supplies the key and units without which loads fail. The state has no lock and
 * belongs to one thread.
 */
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/local/SdkHost.h"
#include "engine/sdk/local/ads/AdNetworkView.h"
#include "engine/net/WebRequest.h"

namespace eng {

namespace {

// Work waiting for the network clock. Actions with the same due time run in ascending order, which
// is the order they were scheduled in.
struct Scheduled {
    double due;
    std::uint64_t order;
    std::function<void()> action;
};

enum class LoadState { None, Loading, Loaded };

// The one full-screen ad on display, rewarded or interstitial; banners are tracked apart. A
// default Show means that nothing is showing.
struct Show {
    bool active = false;
    AdNetworkUnit unit = AdNetworkUnit::Interstitial;
    std::string placement;
    double startedAt = 0;
    bool rewardGranted = false;
    // Set when the reward event was queued at the end of the countdown; granted without delivered
    // tells UserClose to queue it.
    bool rewardDelivered = false;
};

// Listener lists handed out by the AdNetworkAgent accessors: rv for rewarded videos, is for
// interstitials and bn for banners, so isReady is an event and not a flag.
struct Events {
    Event<> rvOpened;
    Event<AdNetworkPlacement> rvClicked;
    Event<> rvClosed;
    Event<bool> rvAvailability;
    Event<> rvStarted;
    Event<> rvEnded;
    Event<AdNetworkPlacement> rvRewarded;
    Event<AdNetworkError> rvShowFailed;
    Event<> isReady;
    Event<AdNetworkError> isLoadFailed;
    Event<> isShowSucceeded;
    Event<AdNetworkError> isShowFailed;
    Event<> isClicked;
    Event<> isOpened;
    Event<> isClosed;
    Event<> bnLoaded;
    Event<AdNetworkError> bnLoadFailed;
    Event<> bnClicked;
    Event<> bnPresented;
    Event<> bnDismissed;
    Event<> bnLeftApp;

    // Keeps the Event objects and empties them, so references the accessors have returned stay
    // valid. A new event has to be added here, or its listeners survive Reset.
    void ClearAll()
    {
        for (auto* e : {&rvOpened, &rvClosed, &rvStarted, &rvEnded, &isReady, &isShowSucceeded, &isClicked, &isOpened,
                        &isClosed, &bnLoaded, &bnClicked, &bnPresented, &bnDismissed, &bnLeftApp})
            e->Clear();
        rvClicked.Clear();
        rvRewarded.Clear();
        rvAvailability.Clear();
        rvShowFailed.Clear();
        isLoadFailed.Clear();
        isShowFailed.Clear();
        bnLoadFailed.Clear();
    }
};

struct Network {
    double now = 0;
    std::uint64_t nextOrder = 0;
    std::vector<Scheduled> scheduled;
    std::vector<LocalAdNetworkControls::Call> calls;
    std::map<std::string, std::string> metaData;
    bool consent = true;
    std::string userId;
    bool initialised = false;
    bool validKey = false;
    bool paused = false;
    std::vector<AdNetworkUnit> units;
    std::mt19937 rng{std::random_device{}()};
    bool rngSeeded = false;

    bool rewardedAvailable = false;
    bool rewardedLoading = false;
    LoadState interstitial = LoadState::None;
    LoadState banner = LoadState::None;
    // Counts banner requests and removals, so that a pending load can tell it has been overtaken.
    std::uint64_t bannerGeneration = 0;
    Show show;

    bool trackNetwork = false;
    bool reachable = true;
    std::shared_ptr<WebRequest> probe;
    double nextProbeAt = 0;
    std::string probeAddress;  // the app's own, used when internet.probe_url names none
};

Network& net()
{
    static Network n;
    return n;
}

Events& events()
{
    static Events e;
    return e;
}

const bool kRegistered = (StaticState::Register(&LocalAdNetworkControls::Reset), true);

void record(std::string name)
{
    net().calls.push_back({net().now, std::move(name)});
}

// Delays count from the last Update and negative ones become 0: at 10.0 a delay of 1.5 is due at
// 11.5.
void schedule(double delay, std::function<void()> action)
{
    Network& n = net();
    n.scheduled.push_back({n.now + std::max(0.0, delay), n.nextOrder++, std::move(action)});
}

// Queues an action with no delay. Queued during Update it still runs in that Update, otherwise in
// the next one.
void deliver(std::function<void()> action)
{
    schedule(0, std::move(action));
}

// Returns a value from 0 up to but not including 1. The configured seed is applied at the first
// roll, unless SetSeed came earlier; a configured seed of 0 keeps the random start.
double roll()
{
    Network& n = net();
    if (!n.rngSeeded) {
        n.rngSeeded = true;
        if (PlatformSettings::Ads().seed != 0)
            n.rng.seed(PlatformSettings::Ads().seed);
    }
    return std::uniform_real_distribution<double>(0.0, 1.0)(n.rng);
}

const AdUnitSettings& unitSettings(AdNetworkUnit unit)
{
    const AdNetworkSettings& s = PlatformSettings::Ads();
    switch (unit) {
    case AdNetworkUnit::RewardedVideo: return s.rewarded;
    case AdNetworkUnit::Interstitial: return s.interstitial;
    case AdNetworkUnit::Banner: break;
    }
    return s.banner;
}

bool hasUnit(AdNetworkUnit unit)
{
    const auto& u = net().units;
    return std::find(u.begin(), u.end(), unit) != u.end();
}

// Decides one load: no error and filled, or the error the network answers with.
bool resolveLoad(AdNetworkUnit unit, AdNetworkError& error)
{
    // Runs when the load falls due, so a request made before Init can still succeed if Init came
    // in between. The first two checks come before any roll, so a load they refuse uses no random
    // numbers.
    Network& n = net();
    const AdUnitSettings& s = unitSettings(unit);
    if (!n.initialised || !n.validKey || !hasUnit(unit)) {
        error = {AdNetworkErrors::NotInitialised, "the network is not initialised for this ad unit"};
        return false;
    }
    if (PlatformSettings::Offline() || !n.reachable) {
        error = {AdNetworkErrors::NoInternet, "no internet connection"};
        return false;
    }
    // Two separate rolls: with loadFailureRate 0.1 and fillRate 0.8, 90% pass the first and 80% of
    // those the second, so 72% load. A fillRate of 1 always fills, as roll stays below 1.
    if (roll() < s.loadFailureRate) {
        error = {AdNetworkErrors::LoadFailed, "load failed (test network)"};
        return false;
    }
    if (roll() >= s.fillRate) {
        error = {AdNetworkErrors::NoFill, "no fill"};
        return false;
    }
    return true;
}

// Keeps one rewarded video in stock. A call is ignored while one is loading or ready, so callers
// need not check first.
void loadRewarded(double delay)
{
    Network& n = net();
    if (n.rewardedLoading || n.rewardedAvailable)
        return;
    n.rewardedLoading = true;
    // The delay comes on top of the latency: a retry delay of 30 and a latency of 2 give a new
    // result 32 seconds after the failure.
    schedule(delay + unitSettings(AdNetworkUnit::RewardedVideo).loadLatency, [] {
        Network& n = net();
        // Cleared before the outcome is known, since the retry below would otherwise be turned
        // away by the check at the top.
        n.rewardedLoading = false;
        AdNetworkError error;
        if (resolveLoad(AdNetworkUnit::RewardedVideo, error)) {
            n.rewardedAvailable = true;
            events().rvAvailability.Invoke(true);
        } else if (n.initialised && n.validKey) {
            // A failed rewarded load raises no event; it is simply tried again later.
            loadRewarded(PlatformSettings::Ads().rewardedRetryDelay);
        }
    });
}

// Clears the placement and the reward flags as well, so callers copy what they need first.
void endShow()
{
    net().show = Show{};
}

void grantRewardIfDue()
{
    Network& n = net();
    Show& s = n.show;
    if (!s.active || s.unit != AdNetworkUnit::RewardedVideo || s.rewardGranted)
        return;
    // With a countdown of 5, a show started at 20.0 is granted in the first Update at or after
    // 25.0.
    if (n.now - s.startedAt < PlatformSettings::Ads().rewardedCountdown)
        return;
    s.rewardGranted = true;
    const AdNetworkPlacement placement{s.placement};
    deliver([] { events().rvEnded.Invoke(); });
    // Two event orders are supported: ended, rewarded, closed, or with rewardAfterClose ended,
    // closed, rewarded.
    if (!PlatformSettings::Ads().rewardAfterClose) {
        s.rewardDelivered = true;
        deliver([placement] { events().rvRewarded.Invoke(placement); });
    }
}

const char* boolText(bool b)
{
    return b ? "true" : "false";
}

}  // namespace

void AdNetworkAgent::SetConsent(bool consent)
{
    net().consent = consent;
    record(std::string("SetConsent(") + boolText(consent) + ")");
}

void AdNetworkAgent::SetUserId(const std::string& userId)
{
    net().userId = userId;
    record("SetUserId(" + userId + ")");
}

void AdNetworkAgent::ShouldTrackNetworkState(bool track)
{
    Network& n = net();
    record(std::string("ShouldTrackNetworkState(") + boolText(track) + ")");
    n.trackNetwork = track && PlatformSettings::Ads().trackNetwork;
    n.nextProbeAt = n.now;
    if (!n.trackNetwork) {
        n.probe.reset();
        // A failed probe from before would otherwise block loads for as long as tracking stays
        // off.
        n.reachable = true;
    }
}

void AdNetworkAgent::SetMetaData(const std::string& key, const std::string& value)
{
    net().metaData[key] = value;
    record("SetMetaData(" + key + "," + value + ")");
}

void AdNetworkAgent::Init(const std::string& appKey, const std::vector<AdNetworkUnit>& units)
{
    Network& n = net();
    std::string unitNames;
    for (AdNetworkUnit u : units)
        unitNames += u == AdNetworkUnit::RewardedVideo ? ",rewarded" : u == AdNetworkUnit::Interstitial ? ",interstitial"
                                                                                                         : ",banner";
    record("Init(" + std::string(appKey.empty() ? "<none>" : "key") + unitNames + ")");
    n.initialised = true;
    n.units = units;
    // Made before the key check, so load failures are still delivered when the key is rejected.
    LocalAdNetworkControls::Host();
    n.validKey = PlatformSettings::IsValidAppKey(appKey);
    if (!n.validKey) {
        Log::Error("[AdNetwork] Init: the application key is missing or not 8 lower-case hex characters; no ads will fill");
        return;
    }
    Log::Info("[AdNetwork] Init: ad units" + unitNames);
    // Only rewarded videos load by themselves; interstitials and banners wait for their load
    // calls.
    if (hasUnit(AdNetworkUnit::RewardedVideo))
        loadRewarded(0);
}

void AdNetworkAgent::SetAdaptersDebug(bool enabled)
{
    record(std::string("SetAdaptersDebug(") + boolText(enabled) + ")");
}

void AdNetworkAgent::ValidateIntegration()
{
    record("ValidateIntegration");
    const Network& n = net();
    Log::Info(std::string("[AdNetwork] integration: initialised ") + boolText(n.initialised) + ", key " +
              (n.validKey ? "valid" : "INVALID") + ", units " + std::to_string(n.units.size()) + ", consent " +
              boolText(n.consent));
}

void AdNetworkAgent::OnApplicationPause(bool paused)
{
    net().paused = paused;
    record(std::string("OnApplicationPause(") + boolText(paused) + ")");
}

void AdNetworkAgent::LoadInterstitial()
{
    Network& n = net();
    record("LoadInterstitial");
    // A second request joins the one in flight, and both are answered by one event.
    if (n.interstitial == LoadState::Loading)
        return;
    if (n.interstitial == LoadState::Loaded) {
        deliver([] { events().isReady.Invoke(); });
        return;
    }
    n.interstitial = LoadState::Loading;
    schedule(unitSettings(AdNetworkUnit::Interstitial).loadLatency, [] {
        Network& n = net();
        if (n.interstitial != LoadState::Loading)
            return;
        AdNetworkError error;
        if (resolveLoad(AdNetworkUnit::Interstitial, error)) {
            n.interstitial = LoadState::Loaded;
            events().isReady.Invoke();
        } else {
            // Set before the event, so a listener may call LoadInterstitial again at once; in
            // Loading that call would be ignored.
            n.interstitial = LoadState::None;
            events().isLoadFailed.Invoke(error);
        }
    });
}

bool AdNetworkAgent::IsInterstitialReady()
{
    return net().interstitial == LoadState::Loaded;
}

void AdNetworkAgent::ShowInterstitial(const std::string& placementName)
{
    Network& n = net();
    record("ShowInterstitial(" + placementName + ")");
    if (n.show.active) {
        deliver([] { events().isShowFailed.Invoke({AdNetworkErrors::AnotherAdShowing, "another ad is showing"}); });
        return;
    }
    if (n.interstitial != LoadState::Loaded) {
        deliver([] { events().isShowFailed.Invoke({AdNetworkErrors::NoFill, "no ads to show"}); });
        return;
    }
    // Used up even if the show then fails, so the game has to load another.
    n.interstitial = LoadState::None;
    if (roll() < unitSettings(AdNetworkUnit::Interstitial).showFailureRate) {
        deliver([] { events().isShowFailed.Invoke({AdNetworkErrors::ShowFailed, "show failed (test network)"}); });
        return;
    }
    // The show is active from here on, before isOpened goes out, so a second show call in between
    // is refused.
    n.show = Show{true, AdNetworkUnit::Interstitial, placementName, n.now};
    deliver([] { events().isOpened.Invoke(); });
    deliver([] { events().isShowSucceeded.Invoke(); });
}

bool AdNetworkAgent::IsRewardedVideoAvailable()
{
    // Also false while an ad is on screen, unlike IsInterstitialReady, which looks at the loaded
    // state alone.
    return net().rewardedAvailable && !net().show.active;
}

void AdNetworkAgent::ShowRewardedVideo(const std::string& placementName)
{
    Network& n = net();
    record("ShowRewardedVideo(" + placementName + ")");
    if (n.show.active) {
        deliver([] { events().rvShowFailed.Invoke({AdNetworkErrors::AnotherAdShowing, "another ad is showing"}); });
        return;
    }
    if (!n.rewardedAvailable) {
        deliver([] { events().rvShowFailed.Invoke({AdNetworkErrors::NoFill, "no ads to show"}); });
        return;
    }
    n.rewardedAvailable = false;
    // Queued before the outcome is rolled, so listeners hear that the stock is gone before they
    // hear of opening or failure.
    deliver([] { events().rvAvailability.Invoke(false); });
    if (roll() < unitSettings(AdNetworkUnit::RewardedVideo).showFailureRate) {
        deliver([] { events().rvShowFailed.Invoke({AdNetworkErrors::ShowFailed, "show failed (test network)"}); });
        // No close follows a failed show, so the next load starts here instead of in UserClose.
        loadRewarded(0);
        return;
    }
    n.show = Show{true, AdNetworkUnit::RewardedVideo, placementName, n.now};
    deliver([] { events().rvOpened.Invoke(); });
    deliver([] { events().rvStarted.Invoke(); });
}

void AdNetworkAgent::LoadBanner(BannerSize, BannerPosition position)
{
    Network& n = net();
    record(std::string("LoadBanner(") + (position == BannerPosition::Bottom ? "bottom" : "top") + ")");
    // A banner on display disappears until the new load succeeds, since only Loaded is visible.
    n.banner = LoadState::Loading;
    // Each request takes a number: a load gets 1, DestroyBanner moves on to 2 and the next load
    // gets 3, so the first action finds a mismatch and leaves the banner alone.
    const std::uint64_t generation = ++n.bannerGeneration;
    schedule(unitSettings(AdNetworkUnit::Banner).loadLatency, [generation] {
        Network& n = net();
        if (n.bannerGeneration != generation || n.banner != LoadState::Loading)
            return;  // destroyed or asked again meanwhile
        AdNetworkError error;
        if (resolveLoad(AdNetworkUnit::Banner, error)) {
            n.banner = LoadState::Loaded;
            events().bnLoaded.Invoke();
        } else {
            n.banner = LoadState::None;
            events().bnLoadFailed.Invoke(error);
        }
    });
}

void AdNetworkAgent::DestroyBanner()
{
    Network& n = net();
    record("DestroyBanner");
    n.banner = LoadState::None;
    ++n.bannerGeneration;
}

namespace {

void pollNetworkState()
{
    Network& n = net();
    if (!n.trackNetwork)
        return;
    if (n.probe && n.probe->IsDone()) {
        const bool reachable = n.probe->Succeeded();
        const bool changed = reachable != n.reachable;
        if (changed)
            Log::Info(std::string("[AdNetwork] network ") + (reachable ? "reachable" : "unreachable: " + n.probe->Error()));
        n.reachable = reachable;
        // Without a connection no rewarded video can play; once it is back one is fetched at once.
        if (changed && !reachable && n.rewardedAvailable) {
            n.rewardedAvailable = false;
            deliver([] { events().rvAvailability.Invoke(false); });
        }
        if (changed && n.initialised && n.validKey && hasUnit(AdNetworkUnit::RewardedVideo))
            loadRewarded(0);
        n.probe.reset();
        // Counts from the moment the result was seen: at 42 with an interval of 10 the next probe
        // is due at 52.
        n.nextProbeAt = n.now + PlatformSettings::Ads().networkProbeInterval;
    }
    // A tester's internet.probe_url comes first, then the app's own address. With neither the network
    // counts itself connected, as the offline switch still takes its fill away.
    const std::string& address =
        PlatformSettings::Internet().probeUrl.empty() ? n.probeAddress : PlatformSettings::Internet().probeUrl;
    if (!n.probe && n.now >= n.nextProbeAt && !address.empty())
        n.probe = WebRequest::Head(address, PlatformSettings::Internet().timeoutSeconds);
}

}  // namespace

void LocalAdNetworkControls::Update(double realNow)
{
    Network& n = net();
    // The clock does not run backwards, even if realNow does; due times and countdowns rely on
    // that.
    n.now = std::max(n.now, realNow);
    // This call and the next may queue events, so they run before the loop and those events go out
    // in this same Update.
    pollNetworkState();
    grantRewardIfDue();
    // Searches again on each pass because an action may queue more work, which runs now if it is
    // due. An action that keeps queueing itself without delay would hold the loop forever.
    for (;;) {
        auto due = std::min_element(n.scheduled.begin(), n.scheduled.end(), [](const Scheduled& a, const Scheduled& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (due == n.scheduled.end() || due->due > n.now)
            break;
        // Taken out before the call: the action may add to the vector or call Reset, which would
        // invalidate due.
        std::function<void()> action = std::move(due->action);
        n.scheduled.erase(due);
        action();
    }
}

LocalAdNetworkControls::ShowState LocalAdNetworkControls::CurrentShow()
{
    const Network& n = net();
    ShowState state;
    if (!n.show.active)
        return state;
    state.active = true;
    state.unit = n.show.unit;
    state.placement = n.show.placement;
    state.rewardGranted = n.show.rewardGranted;
    const double elapsed = n.now - n.show.startedAt;
    const AdNetworkSettings& s = PlatformSettings::Ads();
    if (n.show.unit == AdNetworkUnit::RewardedVideo) {
        state.secondsLeft = std::max(0.0, s.rewardedCountdown - elapsed);
        state.closable = true;
    } else {
        // With interstitialCloseDelay 3 and 1.2 seconds elapsed, 1.8 are left and the ad is not
        // yet closable.
        state.secondsLeft = std::max(0.0, s.interstitialCloseDelay - elapsed);
        state.closable = state.secondsLeft <= 0;
    }
    return state;
}

bool LocalAdNetworkControls::BannerVisible()
{
    return net().banner == LoadState::Loaded;
}

void LocalAdNetworkControls::UserClose()
{
    Network& n = net();
    if (!n.show.active)
        return;
    if (n.show.unit == AdNetworkUnit::Interstitial) {
        if (!CurrentShow().closable)
            return;
        // Ended before the event is queued, so an isClosed listener can show the next ad right
        // away.
        endShow();
        deliver([] { events().isClosed.Invoke(); });
        return;
    }
    grantRewardIfDue();
    // Read before endShow clears the flags. It is true with rewardAfterClose once the countdown
    // has passed; closing earlier brings no reward.
    const bool lateReward = n.show.rewardGranted && !n.show.rewardDelivered;
    const AdNetworkPlacement placement{n.show.placement};
    endShow();
    deliver([] { events().rvClosed.Invoke(); });
    if (lateReward)
        deliver([placement] { events().rvRewarded.Invoke(placement); });
    loadRewarded(0);
}

void LocalAdNetworkControls::UserLearnMore()
{
    Network& n = net();
    if (!n.show.active)
        return;
    Log::Info("[AdNetwork] learn more: " + n.show.placement);
    if (n.show.unit == AdNetworkUnit::Interstitial) {
        deliver([] { events().isClicked.Invoke(); });
    } else {
        const AdNetworkPlacement placement{n.show.placement};
        deliver([placement] { events().rvClicked.Invoke(placement); });
    }
}

void LocalAdNetworkControls::UserClickBanner()
{
    if (!BannerVisible())
        return;
    deliver([] { events().bnClicked.Invoke(); });
    deliver([] { events().bnLeftApp.Invoke(); });
}

const std::vector<LocalAdNetworkControls::Call>& LocalAdNetworkControls::Calls()
{
    return net().calls;
}

const std::map<std::string, std::string>& LocalAdNetworkControls::MetaData()
{
    return net().metaData;
}

bool LocalAdNetworkControls::Consent()
{
    return net().consent;
}

bool LocalAdNetworkControls::Initialised()
{
    return net().initialised;
}

bool LocalAdNetworkControls::NetworkReachable()
{
    return net().reachable;
}

double LocalAdNetworkControls::Now()
{
    return net().now;
}

void LocalAdNetworkControls::SetSeed(std::uint32_t seed)
{
    net().rng.seed(seed);
    // Marks the seed as settled, so the configured one does not replace it at the first roll.
    net().rngSeeded = true;
}

void LocalAdNetworkControls::SetProbeAddress(std::string url)
{
    net().probeAddress = std::move(url);
}

// Drops queued actions along with the state, so pending loads never report. The host object is not
// touched, and its next pump sets the clock again.
void LocalAdNetworkControls::Reset()
{
    net() = Network{};
    events().ClearAll();
}

Event<>& AdNetworkAgent::OnRewardedVideoAdOpened() { return events().rvOpened; }
Event<AdNetworkPlacement>& AdNetworkAgent::OnRewardedVideoAdClicked() { return events().rvClicked; }
Event<>& AdNetworkAgent::OnRewardedVideoAdClosed() { return events().rvClosed; }
Event<bool>& AdNetworkAgent::OnRewardedVideoAvailabilityChanged() { return events().rvAvailability; }
Event<>& AdNetworkAgent::OnRewardedVideoAdStarted() { return events().rvStarted; }
Event<>& AdNetworkAgent::OnRewardedVideoAdEnded() { return events().rvEnded; }
Event<AdNetworkPlacement>& AdNetworkAgent::OnRewardedVideoAdRewarded() { return events().rvRewarded; }
Event<AdNetworkError>& AdNetworkAgent::OnRewardedVideoAdShowFailed() { return events().rvShowFailed; }
Event<>& AdNetworkAgent::OnInterstitialAdReady() { return events().isReady; }
Event<AdNetworkError>& AdNetworkAgent::OnInterstitialAdLoadFailed() { return events().isLoadFailed; }
Event<>& AdNetworkAgent::OnInterstitialAdShowSucceeded() { return events().isShowSucceeded; }
Event<AdNetworkError>& AdNetworkAgent::OnInterstitialAdShowFailed() { return events().isShowFailed; }
Event<>& AdNetworkAgent::OnInterstitialAdClicked() { return events().isClicked; }
Event<>& AdNetworkAgent::OnInterstitialAdOpened() { return events().isOpened; }
Event<>& AdNetworkAgent::OnInterstitialAdClosed() { return events().isClosed; }
Event<>& AdNetworkAgent::OnBannerAdLoaded() { return events().bnLoaded; }
Event<AdNetworkError>& AdNetworkAgent::OnBannerAdLoadFailed() { return events().bnLoadFailed; }
Event<>& AdNetworkAgent::OnBannerAdClicked() { return events().bnClicked; }
Event<>& AdNetworkAgent::OnBannerAdScreenPresented() { return events().bnPresented; }
Event<>& AdNetworkAgent::OnBannerAdScreenDismissed() { return events().bnDismissed; }
Event<>& AdNetworkAgent::OnBannerAdLeftApplication() { return events().bnLeftApp; }

// Returns 0 while a banner is loading, failed or destroyed, otherwise the configured height that
// AdNetworkView also uses for its strip.
float AdNetworkAgent::ShownBannerHeight()
{
    return LocalAdNetworkControls::BannerVisible() ? static_cast<float>(PlatformSettings::Ads().bannerHeight) : 0.0f;
}

// Later calls return the same live host and build no second view. AdNetworkAutoViewer::Detach
// looks the host up by this name.
SdkHost* LocalAdNetworkControls::Host()
{
    return SdkHost::Ensure("AdNetworkAgent", &LocalAdNetworkControls::Update, [](GameObject* root) { AdNetworkView::Build(root); });
}

}  // namespace eng
