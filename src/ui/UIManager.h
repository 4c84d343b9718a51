#pragma once

#include "ui/AddTimeScreen.h"
#include "ui/BombScreen.h"
#include "ui/FinishScreen.h"
#include "ui/LifeLoseScreenBtnTypes.h"
#include "ui/LifeRefillScreenPanelTypes.h"
#include "ui/LifeRefillScreenStates.h"
#include "ui/StartPauseScreen.h"

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace eng {
class Camera;
class Canvas;
class RectTransform;
class GameObject;
} // namespace eng

class AdsBoosterScreen;
class BaseScreen;
class BoosterHintBtn;
class CheckInternetWarningScreen;
class LoadErrorScreen;
class CoinsPanel;
class DailyHintScreen;
class FinishScreenV2;
class GiftsScreen;
class HelpScreen;
class ItemsContainer;
class LifeLoseScreen;
class LifePanel;
class LifeRefillScreen;
class OptionsScreen;
class PreloaderScreen;
class RateGameScreen;
class ShopScreen;

// The way between the session flow, the level and the screens: every screen of the main scene
// is reached through these static operations, which also show and hide the life and coins panels
// around them.
class UIManager : public eng::Component
{
public:
    static UIManager* instance;

    // ---- wired in the scene ----
    eng::Ref<eng::Camera> gameCamera;
    eng::Ref<eng::Canvas> canvasGameUI;

    eng::Ref<BombScreen> bombScreenUI;
    eng::Ref<StartPauseScreen> startpauseScreenUI;
    eng::Ref<AddTimeScreen> addTimeScreenUI;
    eng::Ref<OptionsScreen> optionsScreenUI;
    eng::Ref<HelpScreen> helpScreenUI;
    eng::Ref<RateGameScreen> rateGameScreenUI;
    eng::Ref<BaseScreen> gdprScreenUI;
    eng::Ref<BaseScreen> restorePurchasesSceenUI;
    eng::Ref<PreloaderScreen> preloaderScreenUI;
    eng::Ref<LifeLoseScreen> lifeLoseScreenUI;
    eng::Ref<LifeRefillScreen> lifeRefillScreenUI;
    eng::Ref<ShopScreen> shopScreen;
    eng::Ref<FinishScreen> finishScreenUI;
    eng::Ref<FinishScreenV2> finishScreenV2UI;
    eng::Ref<GiftsScreen> giftsScreenUI;
    eng::Ref<CheckInternetWarningScreen> checkInternetWarningScreenUI;
    eng::Ref<LoadErrorScreen> loadErrorScreenUI;
    eng::Ref<DailyHintScreen> dailyHintScreen;
    eng::Ref<AdsBoosterScreen> adsBoosterScreen;

    eng::Ref<eng::RectTransform> mainUITopContainer;
    eng::Ref<eng::RectTransform> mainUIMiddleContainer;
    eng::Ref<eng::RectTransform> mainUIBottomContainer;
    eng::Ref<eng::RectTransform> additionalUITopContainer;
    eng::Ref<eng::RectTransform> hintBtnRT;
    eng::Ref<eng::GameObject> timerTextPanel;
    eng::Ref<LifePanel> lifePanel;
    eng::Ref<CoinsPanel> coinsPanel;
    eng::Ref<ItemsContainer> itemsPreviewContainer;

    eng::Vector2 mainUITopContainerHidePos;
    eng::Vector2 mainUIBottomContainerHidePos;
    eng::Vector2 additionalUITopContainerHidePos;

    eng::TweenHandle seq;

    UIManager();
    UIManager(const UIManager& other);
    ~UIManager() override;

    // ---- screens ----
    static void FinishScreenShow(std::function<void(FinishScreen::BtnTypes)> btnClickCallback,
                                 std::function<void()> onStartHideCallback);
    static void StartPauseScreenShow(StartPauseScreen::ScreenType screenType, std::function<void()> onStartHide,
                                     std::function<void(StartPauseScreen::BtnTypes)> onBtnClick);
    static void ShopScreenShow();
    static void ShowDailyHintScreen(std::function<void()> complete);
    static void BombScreenShow(std::function<void(BombScreen::BtnTypes)> onBtnClick);
    static void BombScreenHide(std::function<void()> hideComplete);
    static void AddTimeScreenShow(std::function<void(AddTimeScreen::BtnTypes)> onBtnClickCallback);
    static void AddTimeScreenHide(std::function<void()> hideComplete);
    static void ShowCheckInternetWarningScreen(std::function<void()> onComplete);
    // A level could not be set up: the error popup, onClosed once the player closed it (at once
    // when the scene has no such popup).
    static void ShowLoadErrorScreen(std::function<void()> onClosed);
    // The no-internet screen for a level that cannot be fetched offline; onOnline once the network is back.
    static void ShowNoInternetRetryScreen(std::function<void()> onOnline);
    static void ShowGiftsScreen();
    static void AdsBoostersScreenShow(std::function<void()> complete);
    static void LifeLoseScreenShow(std::function<void()> onShowDone,
                                   std::function<void(LifeLoseScreenBtnTypes)> onBtnClick);
    static void LifeLoseScreenHide(std::function<void()> complete);
    static void LifeRefillScreenShow(LifeRefillScreenPanelTypes panelType,
                                     std::function<void(LifeRefillScreenStates)> onStateCallback,
                                     std::function<void()> hideCallback, bool freeBtnActive, bool showByHint);
    static void HideGamePrestartScreen(std::function<void()> complete);
    static void GamePrestartScreenSetProgress(float val);
    static void HideStartPauseScreenWithRestartBtn();

    // ---- getters ----
    static CoinsPanel* GetCoinsPanel();
    static LifePanel* GetLifePanel();
    static ItemsContainer* ItemsPreviewContainer();
    static BoosterHintBtn* GetBoosterHintBtn();
    static OptionsScreen* GetOptionsScreen();
    static HelpScreen* GetHelpScreen();
    static RateGameScreen* GetRateGameScreen();
    static BaseScreen* GetGDPRScreen();
    static BaseScreen* GetRestorePurchasesScreen();
    static PreloaderScreen* GetPreloaderScreen();

    // ---- level HUD ----
    static void UpdateStageUI();
    static void CheckTimerVisibility();
    static void ShowStageUIAnim(std::function<void()> completeCallback);
    static void HideStageUI();

    // Android back / Esc. The top popup gets it (BaseScreen::PressBack: what its own close button
    // does), else the start/pause screen (continue on a pause, nothing on the start screen), else
    // a level being played pauses as its pause button would. Nothing while a full-screen ad shows.
    static void OnBackPressed();

protected:
    void OnDestroy() override;

private:
    void showStageUIAnim(std::function<void()> completeCallback);
    void hideStageUI();
    void setTimerPanelActive(bool active);
    void setLevelViewEnabled(bool enabled);
};
