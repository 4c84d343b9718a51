#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {

// What the attribution SDK tells the game about the install and about app opens from a link.
struct AttributionConversionListener {
    std::function<void(const std::string& payload)> onConversionDataSuccess;
    std::function<void(const std::string& error)> onConversionDataFail;
    std::function<void(const std::string& payload)> onAppOpenAttribution;
    std::function<void(const std::string& error)> onAppOpenAttributionFailure;
};

// An attribution SDK, as the game reaches it. Main thread only. One implementation is linked in: the
// local stand-in (engine/sdk/local/attribution) or the null SDK (engine/sdk/null), which never starts.
class AttributionAgent {
public:
    static void SetIsDebug(bool debug);
    // The developer key comes from the app's build settings; with a wrong key the SDK stays off.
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
};

}  // namespace eng
