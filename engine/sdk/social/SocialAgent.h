#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace eng {

class AnalyticsJournal;

// The local social SDK. Initialisation completes after social.init_latency seconds of real time
// (or fails when social.init_fails is true). App events are written as JSON lines to
// <data dir>/analytics/social.jsonl ({"seq":..,"timestamp":..,"event":name,"value_to_sum":..,"params":{..}})
// and posted to the collector while automatic app-event logging is on; while it is off (the
// player's analytics consent is missing) nothing is recorded at all. Main thread only.
class SocialAgent {
public:
    using InitCompleteHandler = std::function<void()>;
    // Called with false when the SDK covers the game (the game should pause) and true when it shows it again.
    using HideGameHandler = std::function<void(bool isGameShown)>;

    static void Init(InitCompleteHandler onInitComplete, HideGameHandler onHideGame);
    static bool IsInitialized();
    static void ActivateApp();
    static void SetAutoLogAppEventsEnabled(bool enabled);
    static void SetAdvertiserIDCollectionEnabled(bool enabled);
    static bool AutoLogAppEventsEnabled();
    static bool AdvertiserIDCollectionEnabled();
    static bool LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters);

    // The SDK's own screens covering and uncovering the game.
    static void SimulateGameHidden(bool hidden);
    // Runs the pending initialisation; pumped once per frame by the SDK's host object.
    static void Update(double realNow);

    static AnalyticsJournal& Journal();
    static void Reset();
};

}  // namespace eng
