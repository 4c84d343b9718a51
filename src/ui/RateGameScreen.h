#pragma once

#include "ui/BaseScreen.h"

#include <functional>
#include <string>

namespace eng {
class Button;
}
class RateGameScreen_StarsController;

// The rate-the-game prompt after a win: five stars, rate and cancel. Rating opens the game's
// store page and marks the game as rated for good; five stars rate by themselves once filled.
class RateGameScreen : public BaseScreen
{
public:
    static constexpr const char* SAVEDATA_RATEGAME_SUCCESS = "quillmoss_savedata_rategamesuccess";

    eng::Ref<eng::Button> RateBtn;
    eng::Ref<eng::Button> CancelBtn;
    eng::Ref<RateGameScreen_StarsController> starsController;
    int mStarsIndx = 0;
    std::function<void()> mHideCallback;

    // onHideCallback runs once: when the prompt has closed, or at once when it does not open.
    void Show(std::function<void()> onHideCallback);

    // The store page Rate opens: the store app's page where the device has that app
    // (eng::Application::hasStoreApp), the listing's web page elsewhere (platform setting "store.listing_url").
    static std::string StorePageUrl();

protected:
    void Awake() override;
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }
    // Back answers as the cancel button does.
    eng::Button* backButton() const override;

private:
    void onStarClicked(int stars);
    void on5StarAnimComplete();
    void onRateClick();
    void onCancelClick();
    void close();
    void setButtonsInteractable(bool interactable);
};
