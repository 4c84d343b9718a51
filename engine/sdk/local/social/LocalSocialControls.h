#pragma once

namespace eng {

class AnalyticsJournal;

// The local social SDK's own side. Initialisation completes after social.init_latency seconds of real
// time (or fails when social.init_fails is true). App events are written as JSON lines to
// <data dir>/analytics/social.jsonl ({"seq":..,"timestamp":..,"event":name,"value_to_sum":..,"params":{..}})
// and posted to the collector while automatic app-event logging is on; while it is off (the
// player's analytics consent is missing) nothing is recorded at all.
class LocalSocialControls {
public:
    static bool AutoLogAppEventsEnabled();
    static bool AdvertiserIDCollectionEnabled();
    // The SDK's own screens covering and uncovering the game.
    static void SimulateGameHidden(bool hidden);
    // Runs the pending initialisation; pumped once per frame by the SDK's host object.
    static void Update(double realNow);

    static AnalyticsJournal& Journal();
    static void Reset();
};

}  // namespace eng
