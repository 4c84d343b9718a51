#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace eng {

// A social SDK's app events, as the game reaches them. Main thread only. One implementation is linked
// in: the local stand-in (engine/sdk/local/social) or the null SDK (engine/sdk/null), which never
// initialises and records nothing.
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
    static bool LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters);
};

}  // namespace eng
