#pragma once

#include <functional>

#include "ui/BaseScreen.h"

#include "engine/objects/Ref.h"

namespace eng {
class Button;
}

// The "no internet, no play" lock before a level: for players who keep playing offline, after the
// configured number of won levels the next level waits here until a check finds the network.
// It has no close button, so Back does nothing on it.
class CheckInternetWarningScreen : public BaseScreen
{
public:
    static constexpr const char* SAVEDATA_WAS_LOCKED = "savedata_internetcheck_was_locked";

    eng::Ref<eng::Button> okBtn;

    // Calls onHideComplete when the level may start: at once when no lock applies, otherwise once a
    // check started with OK has found the network. Before the watcher's first probe has answered,
    // the lock waits for that answer (busy indicator up) rather than taking "online" on trust.
    void Show(std::function<void()> onHideComplete);
    // The same screen for a level whose picture is out of reach without the network: shown at once,
    // whatever the lock settings (the lock's key is left alone); onOnline once OK's check finds the network.
    void ShowUntilOnline(std::function<void()> onOnline);
    bool Waiting() const { return static_cast<bool>(mOnHideComplete) || mAwaitingFirstCheck; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void setScreenType() override;

private:
    void applyLock(bool online, std::function<void()> onHideComplete);
    void onOkClick();
    void onCheckResult(bool online);

    std::function<void()> mOnHideComplete;
    bool mAwaitingFirstCheck = false;
};
