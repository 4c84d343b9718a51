/*
 * Declares the refill popup's widgets, the state of one showing and the handlers that link them.
 * Show fills the callbacks and flags, Reinit changes the tab state, and onCloseClicked reads them
 * to decide what follows the screen.
 */
#pragma once

#include "ui/BaseScreen.h"
#include "ui/LifeRefillScreenPanelTypes.h"
#include "ui/LifeRefillScreenStates.h"

#include <memory>
#include <vector>

namespace eng {
class Button;
class GameObject;
class TextLabel;
} // namespace eng
class IPurchaseItemLocal;
class LifeHintsShopElement;

// Lives and hints for coins or for a video, on two tabs, with the time to the next life.
class LifeRefillScreen : public BaseScreen
{
public:
    eng::Ref<eng::TextLabel> titleText;
    eng::Ref<eng::TextLabel> timerText;
    eng::Ref<eng::TextLabel> hintCountText;
    eng::Ref<eng::Button> closeBtn;
    eng::Ref<eng::Button> lifesPanelToggleBtn;
    eng::Ref<eng::Button> hintsPanelToggleBtn;
    eng::Ref<eng::GameObject> lifesPanel;
    eng::Ref<eng::GameObject> hintsPanel;
    // Shop entries of both tabs; Reinit sets up all of them whichever tab is open. Null entries
    // are allowed.
    std::vector<eng::Ref<LifeHintsShopElement>> elements;

    // Runs after the screen has hidden, or is handed to the booster offer when that opens instead.
    // May be empty.
    std::function<void()> mHideCallback;
    // Runs on closing, after the Close report and before hiding starts.
    std::function<void()> mStartHideCallback;
    // Receives AddLifesSuccess for each grant of lives and Close once the close button is pressed.
    // Hints are not reported.
    std::function<void(LifeRefillScreenStates)> mBtnClickCallback;
    LifeRefillScreenPanelTypes mCurPanelType = LifeRefillScreenPanelTypes::Lifes;
    // The tab last announced to analytics; None before the first showing and after each close.
    LifeRefillScreenPanelTypes mLastPanelType = LifeRefillScreenPanelTypes::None;
    bool mFreeBtnActive = true;
    // Set by a hint bought or earned through an ad, and cleared by Show.
    bool mWasHintPurchase = false;
    bool mShowByHint = false;

    LifeRefillScreen() = default;
    LifeRefillScreen(const LifeRefillScreen& other);

    void Show(LifeRefillScreenPanelTypes showType, std::function<void(LifeRefillScreenStates)> onStateCallback,
              std::function<void()> startHideCallback, std::function<void()> hideCallback, bool showByHint,
              bool freeBtnActive);

    void Reinit(LifeRefillScreenPanelTypes panelType);
    void onLifesTabClicked();
    void onHintsTabClicked();
    void onCloseClicked();
    void onBuyClicked(const std::shared_ptr<IPurchaseItemLocal>& item);
    void onAdClicked(const std::shared_ptr<IPurchaseItemLocal>& item);

protected:
    eng::Button* backButton() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // the refill screen leaves the screen type as it is
    void setScreenType() override {}

private:
    void enableButtons(bool enable);
    void refreshTimer();
    void onLifeCountChanged();
    void report(LifeRefillScreenStates state);
    eng::Task adTask(std::shared_ptr<IPurchaseItemLocal> item);
};
