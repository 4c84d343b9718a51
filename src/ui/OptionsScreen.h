#pragma once

#include "ui/BaseScreen.h"

#include <string>

namespace eng {
class Button;
class GameObject;
} // namespace eng
class ToggleBtn;

// Settings: vibration and the level timer are live; sounds and music are shown off and locked.
class OptionsScreen : public BaseScreen
{
public:
    eng::Ref<ToggleBtn> soundsToggle;
    eng::Ref<ToggleBtn> musicToggle;
    eng::Ref<ToggleBtn> vibroToggle;
    eng::Ref<ToggleBtn> timerToggle;
    eng::Ref<eng::Button> restorePurchasesBtn;
    eng::Ref<eng::Button> okBtn;
    eng::Ref<eng::Button> policyPrivacyBtn;
    eng::Ref<eng::Button> gdprBtn;
    eng::Ref<eng::GameObject> timerTogglePanel;
    bool mTimerEnabledOnShow = false;
    // The privacy-policy page, a setting of the build.
    std::string privacyPolicyUrl = "https://seekcozy.example.org/privacy";

    OptionsScreen() = default;
    OptionsScreen(const OptionsScreen& other);

    // firstOfPause: this is the first opening since the start/pause screen opened. The timer
    // setting is remembered then and kept through later openings of the same pause.
    void Show(bool firstOfPause = true);
    // The timer was off when the pause first opened this screen and is on now: the level must restart.
    bool NeedRestartLevel() const;

    void onOkClicked();
    void onPolicyPrivacyClicked();
    void onGdprClicked();

protected:
    eng::Button* backButton() const override;
    void Awake() override;
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }

private:
    void onVibroToggle(bool value);
    void onTimerToggle(bool value);
    void onSoundsToggle(bool value);
    void onMusicToggle(bool value);
};
