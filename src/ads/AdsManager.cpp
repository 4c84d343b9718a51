/*
 * Decides whether an ad may be shown at a placement, runs the show through the provider and
 * reports both steps to analytics. Callers first ask AdIsReady, which applies level gates, ad
 * removal and pacing, and then call ShowAd, which runs one show at a time as a task and passes the
 * outcome to the callback. The end of a show restarts the pacing clock that the next check reads.
 * The static methods forward to the single instance, and the views count is kept in PlayerPrefs.
 */
#include "ads/AdsManager.h"

#include <memory>

#include "ads/IAdsProvider.h"
#include "ads/MediationAdsProvider.h"
#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "core/InternetChecker.h"
#include "localization/LocalizationManager.h"
#include "purchases/StorePurchaser.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tasks/Completion.h"

using Results = GameEventsAnalyticsManager::VideoAdsAvailableResultTypes;

AdsManager* AdsManager::instance = nullptr;
eng::Event<> AdsManager::OnAdStartedEvent;
eng::Event<> AdsManager::OnAdFinishedEvent;

namespace {

// Negative means not yet read from PlayerPrefs; AdsViewsCount() loads it on first use.
int s_adsViewsCount = -1;

const bool s_registered = eng::StaticState::Register([] {
    AdsManager::instance = nullptr;
    s_adsViewsCount = -1;
    AdsManager::OnAdStartedEvent.Clear();
    AdsManager::OnAdFinishedEvent.Clear();
});

bool noAdsOwned()
{
    return StorePurchaser::ProductIsPurchased("no_ads");
}

bool paymentInProgress()
{
    return StorePurchaser::PaymentInProgress();
}

// Matches exact counts, so a milestone is logged at the show that reaches it: 10 logs, 11 does
// not.
void logViewsMilestone(int count)
{
    switch (count) {
    case 5: AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_5(); break;
    case 10: AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_10(); break;
    case 20: AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_20(); break;
    case 30: AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_30(); break;
    case 50: AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_50(); break;
    case 100: AdsTargetingAnalyticsManager::LOG_EVENT_ADS_VIEWS_COUNT_100(); break;
    default: break;
    }
}

}  // namespace

const std::array<AdTypes, PlacementIdCount>& AdsManager::placementsDict()
{
    static const std::array<AdTypes, PlacementIdCount> dict = [] {
        // Value-initialised, so a placement with no line below counts as Rewarded, the type with
        // value 0, and would skip the interstitial pacing. Give each new PlacementId its own line.
        std::array<AdTypes, PlacementIdCount> d{};
        auto set = [&d](PlacementId p, AdTypes t) { d[static_cast<size_t>(p)] = t; };
        set(PlacementId::banner, AdTypes::Banner);
        set(PlacementId::game_restart, AdTypes::Interstitial);
        set(PlacementId::hint, AdTypes::Rewarded);
        set(PlacementId::add_time, AdTypes::Rewarded);
        set(PlacementId::pause_resume, AdTypes::Interstitial);
        set(PlacementId::game_next_level, AdTypes::Interstitial);
        set(PlacementId::game_next_level_before, AdTypes::Interstitial);
        set(PlacementId::start_level_start, AdTypes::Interstitial);
        set(PlacementId::no_bomb, AdTypes::Rewarded);
        set(PlacementId::add_life, AdTypes::Rewarded);
        set(PlacementId::victory_x3, AdTypes::Rewarded);
        set(PlacementId::add_coins, AdTypes::Rewarded);
        set(PlacementId::daily_rewards, AdTypes::Rewarded);
        set(PlacementId::Activity_Active, AdTypes::Interstitial);
        set(PlacementId::MultiplyReward, AdTypes::Rewarded);
        return d;
    }();
    return dict;
}

AdTypes AdsManager::TypeOf(PlacementId placement)
{
    const auto index = static_cast<size_t>(placement);
    // An index beyond the table falls back to Interstitial, the type with the strictest checks.
    return index < placementsDict().size() ? placementsDict()[index] : AdTypes::Interstitial;
}

AdsManager::AdsManager()
{
    // Pacing never blocks the first ads of a launch.
    const eng::DateTime start = eng::Clock::UtcNow().AddSeconds(-1000);
    // Both clocks start 1000 seconds in the past, so an interval of 60 seconds, for example, has
    // already run out.
    mLastInterstitialShowTime = start;
    mLastRewardedShowTime = start;
}

void AdsManager::Awake()
{
    // A later copy removes its whole object, so nothing else should live on that object that must
    // outlast it.
    if (!eng::SingleInstance<AdsManager>::KeepFirst(instance, this)) {
        eng::Object::DestroyImmediate(gameObject());
        return;
    }
}

void AdsManager::OnEnable()
{
    // Enabling the object again must not create a second provider or subscribe twice.
    if (instance != this || mInitStarted)
        return;
    mInitStarted = true;
    StartTask(init());
}

void AdsManager::OnDestroy()
{
    // A duplicate being destroyed must leave the real instance and its subscription alone.
    if (instance != this)
        return;
    // The handler captures this, so it has to be gone before the object is.
    StorePurchaser::OnProductPurchasedEvent.Remove(this);
    instance = nullptr;
}

// Puts the provider on a child object, so it lives and dies with the manager, and then listens for
// purchases. It awaits nothing.
eng::Task AdsManager::init()
{
    eng::GameObject* holder = eng::GameObject::Create("AdsProvider", gameObject());
    auto* provider = holder->AddComponent<MediationAdsProvider>();
    currentAdsProvider = provider;
    provider->Init();
    StorePurchaser::OnProductPurchasedEvent.Add(this, [this](const std::string& id) { onproductPurchased(id); });
    co_return;
}

void AdsManager::onproductPurchased(const std::string&)
{
    // The product id is not needed: ownership is looked up afresh after any purchase.
    CheckNoAds();
}

// Applies the game's own rules, without asking the provider: first the level or activity gate,
// then, for interstitials alone, ad removal and pacing. Most refusals are reported with their
// reason; one caused by ad removal is silent.
bool AdsManager::checkPlacement(PlacementId placement)
{
    const int level = GlobalGameData::Level();
    // Placements without a case below have no gate.
    bool gate = true;
    switch (placement) {
    case PlacementId::game_restart: gate = level >= GlobalGameData::ADStartShowOnLevel_GameRestart(); break;
    case PlacementId::pause_resume: gate = level >= GlobalGameData::ADStartShowOnLevel_PauseResumeRestart(); break;
    case PlacementId::game_next_level:
    case PlacementId::game_next_level_before:
        gate = level >= GlobalGameData::ADStartShowOnLevel_GameNextLevel();
        break;
    case PlacementId::start_level_start: gate = level >= GlobalGameData::ADStartShowOnLevel_StartLevelStart(); break;
    case PlacementId::Activity_Active: gate = GlobalGameData::AdsInterstitial_ActivityActive_CanShow(); break;
    default: break;
    }

    const eng::DateTime now = eng::Clock::UtcNow();
    const double secondsSinceInterstitial = eng::DateTime::TotalSecondsBetween(mLastInterstitialShowTime, now);
    const double secondsSinceRewarded = eng::DateTime::TotalSecondsBetween(mLastRewardedShowTime, now);
    const AdTypes type = TypeOf(placement);
    // Activity_Active is tried when the app regains focus, so with that feature switched off each
    // return would otherwise send a refusal event.
    const bool reportable =
        placement != PlacementId::Activity_Active || GlobalGameData::AdsInterstitial_ActivityActive_Enabled();
    auto report = [&](Results result) {
        if (reportable)
            GameEventsAnalyticsManager::SendEvent__video_ads_available(type, placement, level, result,
                                                                       InternetChecker::InternetAvailable());
    };

    if (!gate) {
        // With ads removed an interstitial is simply never wanted: no level reason is reported either.
        if (type == AdTypes::Interstitial && !noAdsOwned())
            report(Results::game_design);
        return false;
    }
    // Rewarded ads and banners stop here: neither ad removal nor pacing holds them back in this
    // check.
    if (type != AdTypes::Interstitial)
        return true;
    if (noAdsOwned())
        return false;
    const double byRewarded = GlobalGameData::AdShowIntervalInterstitialByRewarded();
    // Both intervals must have passed, and the comparison is strict: with an interval of 60,
    // exactly 60 seconds is still refused.
    if (secondsSinceInterstitial > GlobalGameData::AdsShowInterval_Interstitial() && secondsSinceRewarded > byRewarded)
        return true;
    // When both intervals block, the rewarded one is the reason reported.
    report(secondsSinceRewarded <= byRewarded ? Results::min_interval_rewarded : Results::min_interval_interstitital);
    return false;
}

// Not a plain query: it sends analytics events and may open a warning panel, so call it once per
// attempt to show an ad and do not poll it.
bool AdsManager::AdIsReady(PlacementId needPlacement)
{
    if (!instance || !instance->currentAdsProvider)
        return false;
    if (!instance->checkPlacement(needPlacement))
        return false;
    const AdTypes type = TypeOf(needPlacement);
    const bool ready = instance->currentAdsProvider->AdIsReady(needPlacement, type);
    const bool online = InternetChecker::InternetAvailable();
    // The panel is for a player who asked for a reward while online; interstitials fail without
    // any notice.
    if (type == AdTypes::Rewarded && !ready && online)
        InternetChecker::ShowWarningPanel(LocalizationManager::GetLocaByKey("key_no_internet_panel_no_ads"));
    // Readiness is tested first, so an ad the provider has ready counts as success even offline.
    const Results result = ready ? Results::success : online ? Results::not_available : Results::no_internet;
    if (!ready) {
        if (type == AdTypes::Rewarded)
            GameEventsAnalyticsManager::SendEvent__ad_rewarded_fail(needPlacement, result);
        else if (type == AdTypes::Interstitial)
            GameEventsAnalyticsManager::SendEvent__ad_interstitial_fail(result);
    }
    GameEventsAnalyticsManager::SendEvent__video_ads_available(type, needPlacement, GlobalGameData::Level(), result,
                                                               online);
    return ready;
}

// Does not repeat AdIsReady's checks, so a caller that wants level gates, ad removal and pacing
// respected must ask that first.
void AdsManager::ShowAd(PlacementId needPlacement, ShowCallback completeShowCallback, int coinsReward)
{
    if (!instance)
        return;
    instance->showAd(needPlacement, std::move(completeShowCallback), coinsReward);
}

// One show at a time: a request made during another show, or before there is a provider, gets
// Canceled at once.
void AdsManager::showAd(PlacementId placement, ShowCallback callback, int coinsReward)
{
    if (currentAdsProvider && !nowShow) {
        // Set before the task starts, so handlers of OnAdStartedEvent already see NowShow() as
        // true.
        nowShow = true;
        // The task gets a copy of the callback, which leaves this one usable for the Canceled
        // answer if the task does not start.
        if (StartTask(showTask(placement, callback, coinsReward)))
            return;
        nowShow = false;  // the manager's object is inactive: nothing can be shown
    }
    if (callback)
        callback(AdShowResTypes::Canceled);
}

eng::Task AdsManager::showTask(PlacementId placement, ShowCallback callback, int coinsReward)
{
    OnAdStartedEvent.Invoke();
    // The provider's completion may outlive this task if the manager goes away: Completion shares its state.
    eng::Completion<AdShowResTypes> shown;
    const AdTypes type = TypeOf(placement);

    GameEventsAnalyticsManager::SendEvent__video_ads_started(
        type, placement, GlobalGameData::Level(), GameEventsAnalyticsManager::VideoAdsStartedResult::start,
        InternetChecker::InternetAvailable());
    if (type == AdTypes::Rewarded)
        GameEventsAnalyticsManager::SendEvent__ad_rewarded_start(placement);
    else if (type == AdTypes::Interstitial)
        GameEventsAnalyticsManager::SendEvent__ad_interstitial_start();

    currentAdsProvider->ShowAd(placement, type,
                               [shown](AdShowResTypes result, const std::string& /*message*/) { shown.Complete(result); });
    // The task waits here until the provider reports a result, and nowShow stays set meanwhile, so
    // a provider has to complete each show, failed ones included.
    const AdShowResTypes result = co_await shown;
    // A click counts as a view just like a full watch; Canceled, NotReady and banners leave the
    // count alone.
    if ((result == AdShowResTypes::Watched || result == AdShowResTypes::Clicked) && type != AdTypes::Banner) {
        const int count = AdsViewsCount() + 1;
        SetAdsViewsCount(count);
        logViewsMilestone(count);
    }
    GameEventsAnalyticsManager::SendEvent__video_ads_watch(type, placement, GlobalGameData::Level(), result,
                                                           InternetChecker::InternetAvailable(), coinsReward);
    if (type == AdTypes::Rewarded)
        GameEventsAnalyticsManager::SendEvent__ad_rewarded_show(placement);
    else if (type == AdTypes::Interstitial)
        GameEventsAnalyticsManager::SendEvent__ad_interstitial_show();

    // Whatever the result: a failed or cancelled show restarts its pacing clock too.
    if (type == AdTypes::Interstitial)
        mLastInterstitialShowTime = eng::Clock::UtcNow();
    else if (type == AdTypes::Rewarded)
        mLastRewardedShowTime = eng::Clock::UtcNow();
    // Cleared before the callback, so that the callback can request another show without being
    // turned away.
    nowShow = false;
    if (callback)
        callback(result);
    OnAdFinishedEvent.Invoke();
}

// Gives 0 while there is no manager or provider, so layout code can use the result without a
// check.
float AdsManager::ShownBannerHeight()
{
    return instance && instance->currentAdsProvider ? instance->currentAdsProvider->BannerHeight() : 0.0f;
}

void AdsManager::ShowBannerAd()
{
    // Ad removal is tested here because checkPlacement lets banners through.
    if (!instance || !instance->currentAdsProvider || noAdsOwned() || !GlobalGameData::CanShowBanner())
        return;
    instance->currentAdsProvider->ShowBanner();
    eng::Log::Info("[AdsManager] Show Banner");
}

void AdsManager::HideBannerAd()
{
    if (instance && instance->currentAdsProvider)
        instance->currentAdsProvider->HideBanner();
}

// Only hides a banner already on screen; ShowBannerAd tests ownership itself for later requests.
void AdsManager::CheckNoAds()
{
    if (noAdsOwned())
        HideBannerAd();
}

int AdsManager::AdsViewsCount()
{
    if (s_adsViewsCount < 0)
        s_adsViewsCount = eng::PlayerPrefs::GetInt(kAdsViewsCountKey, 0);
    return s_adsViewsCount;
}

void AdsManager::SetAdsViewsCount(int value)
{
    s_adsViewsCount = value;
    eng::PlayerPrefs::SetInt(kAdsViewsCountKey, value);
    // Saved straight away, so the count does not depend on a later save.
    eng::PlayerPrefs::Save();
}

bool AdsManager::NowShow() { return instance != nullptr && instance->nowShow; }

void AdsManager::OnApplicationFocus(bool hasFocus)
{
    // An ad on screen takes the focus and gives it back itself; checking then would report the
    // interstitial as available and refuse it at once.
    if (!hasFocus || instance != this || nowShow)
        return;
    // The order matters: AdIsReady sends events, so it comes last and is not reached before the
    // game data is ready or while a payment is running.
    if (GlobalGameData::Inited() && !paymentInProgress() && AdIsReady(PlacementId::Activity_Active))
        ShowAd(PlacementId::Activity_Active, nullptr, 0);
}
