#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tasks/Task.h"

#include "engine/tween/Sequence.h"

namespace eng {
class Button;
class RectTransform;
class TextLabel;
}  // namespace eng
class BoosterBaseBtn;

// Watches the network with a HEAD probe every 5 seconds. Buttons that need the network are disabled
// while offline, and a small banner slides down to say so, at most once every 20 seconds.
class InternetChecker : public eng::Component
{
public:
    static InternetChecker* instance;

    static eng::Event<bool> OnInternetConnectionCheckedEvent;  // the result of every probe
    static eng::Event<> OnInternetAvailableEvent;              // 5 s after each successful probe

    static bool InternetAvailable();
    // False until the first probe has answered (true when there is no watcher).
    static bool FirstCheckDone();
    // Calls done(online) once the first probe has answered, at once when it already has. A first
    // probe still unanswered after the probe timeout counts as offline, and so does a watcher that
    // goes away first: the caller is always answered, exactly once.
    static void AwaitFirstCheck(std::function<void(bool online)> done);
    // Restarts the probe loop at once.
    static void CheckInternetConnectionImmediate();
    // Shows the banner now, without the 20-second limit (unless it is already up).
    static void ShowWarningPanel(const std::string& warningText);
    static void RegisterButton(eng::Button* button);
    static void UnregisterButton(eng::Button* button);
    static void RegisterBoosterButton(BoosterBaseBtn* button);
    static void UnregisterBoosterButton(BoosterBaseBtn* button);

    static constexpr float kProbeInterval = 5.0f;
    static constexpr double kPanelMinInterval = 20.0;

    InternetChecker();

    // Scene wiring: the banner's rectangle and its text.
    eng::Ref<eng::RectTransform> banner;
    eng::Ref<eng::TextLabel> bannerText;

    // The address probed (platform setting "internet.probe_url").
    std::string echoServer;
    bool internetAvailable = true;
    bool mFirstCheck = true;
    eng::DateTime mLastPanelShowTime;
    // How often the banner has been shown since start-up.
    int PanelShowCount() const { return mPanelShowCount; }
    bool PanelVisible() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Task checkLoop();
    eng::Task firstCheckTimeout(double seconds);
    void answerFirstCheckWaiters(bool online);
    void updateControls();
    void showAndHidePanel(const std::string& text, bool ignoreLastTime);

    std::vector<eng::Ref<eng::Button>> btns;
    std::vector<eng::Ref<BoosterBaseBtn>> boosterbtns;
    eng::Vector2 defpos;
    eng::Vector2 hidePos;
    eng::Sequence seq;
    eng::TaskHandle mLoop;
    eng::TaskHandle mFirstCheckTimeout;
    std::vector<std::function<void(bool)>> mFirstCheckWaiters;
    int mPanelShowCount = 0;
    bool mPositionsKnown = false;
};
