#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {

class AnalyticsJournal;

// What the attribution SDK tells the game about the install and about app opens from a link.
struct AttributionConversionListener {
    std::function<void(const std::string& payload)> onConversionDataSuccess;
    std::function<void(const std::string& error)> onConversionDataFail;
    std::function<void(const std::string& payload)> onAppOpenAttribution;
    std::function<void(const std::string& error)> onAppOpenAttributionFailure;
};

// The local attribution SDK. Events sent while it is started and tracking are written as JSON lines
// to <data dir>/analytics/attribution.jsonl ({"seq":..,"timestamp":..,"event":name,"values":{..}}) and
// posted to the collector while tracking runs. Its device id is made once and kept in the data
// folder. Main thread only.
class AttributionAgent {
public:
    static void SetIsDebug(bool debug);
    // The developer key must be 22 letters or digits; with another key the SDK stays off.
    static bool InitSDK(const std::string& devKey, const std::string& appId, AttributionConversionListener listener);
    // Starts tracking and reports the conversion data to the listener (a failure while offline).
    static void StartSDK();
    static void StopTracking(bool stop);
    static bool IsTrackingStopped();
    static bool Started();
    static std::string GetDeviceId();
    // False when the event was not recorded (SDK not started, tracking stopped, journal not writable).
    static bool SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);
    // Lines of the SDK's own log ("[Attribution] ...").
    static void Log(const std::string& line);

    static bool IsValidDevKey(const std::string& key);
    static AnalyticsJournal& Journal();
    static void Reset();
};

}  // namespace eng
