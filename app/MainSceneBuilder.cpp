/*
 * Starts the game in two stages: a splash screen first, whose callback then builds the whole main
 * scene. The scene grows under a switched-off root, from managers and consent through cameras, HUD
 * and gameplay to the screens, because later steps take pointers made by earlier ones. Once
 * everything exists, a right-to-left language gets its layout mirrored, the screens are handed to
 * UIManager, and the session controller and RootDI are added. Switching the root on then sets it
 * all going, while a small runtime component serves the camera and the back key.
 */
#include "MainSceneBuilder.h"
#include "AppComponentTypes.h"

#include "AppContext.h"
#include "LevelHudBuilder.h"
#include "SceneCameras.h"
#include "screens/ScreenBuilders.h"
#include "SdkSelection.h"
#include "screens/ScreenKit.h"

#include "ads/AdsManager.h"
#include "analytics/AppMetricsLifeCycleModule.h"
#include "analytics/AppMetricsManager.h"
#include "analytics/adstargeting/AdsTargetingAnalyticsManager.h"
#include "analytics/adstargeting/AttributionController.h"
#include "analytics/adstargeting/SocialSdkInitializer.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/InternetChecker.h"
#include "core/MainController.h"
#include "core/RootDI.h"
#include "game/ComboScoreManager.h"
#include "game/HOGameSceneManager.h"
#include "game/HOGamePlayController.h"
#include "localization/LocalizationManager.h"
#include "purchases/ShopManager.h"
#include "retention/DailyHintManager.h"
#include "retention/DailyRewardsManager.h"
#include "retention/GiftsScreen.h"
#include "retention/PushNotifyManager.h"
#include "purchases/StorePurchaser.h"
#include "services/ATTManager.h"
#include "services/GDPRDependServices.h"
#include "services/GDPRManager.h"
#include "tools/FPSCounterLight.h"
#include "tools/ReporterManager.h"
#include "ui/AdsBoosterScreen.h"
#include "ui/BackCurtainAnimation.h"
#include "ui/CheckInternetWarningScreen.h"
#include "ui/LoadErrorScreen.h"
#include "ui/CoinsPanel.h"
#include "ui/FinishScreenMultiplyPanel.h"
#include "game/gameplay/TutorialGameUI.h"
#include "ui/DailyHintScreen.h"
#include "ui/FinishScreen.h"
#include "ui/FinishScreenV2.h"
#include "ui/FlyingObjectsEmitter.h"
#include "ui/GDPRScreen.h"
#include "ui/GamePrestartScreen.h"
#include "ui/HelpScreen.h"
#include "ui/LifeLoseOnFailManager.h"
#include "ui/LifeLoseScreen.h"
#include "ui/LifePanel.h"
#include "ui/LifeRefillScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/RestorePurchasesScreen.h"
#include "ui/ShopScreen.h"
#include "ui/UIManager.h"

#include "engine/input/Input.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/consent/ConsentKit.h"
#include "engine/sdk/consent/ConsentKitRoot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutMirror.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"

using namespace eng;

namespace {

// Keeps the UI camera on the canvas (its height follows the screen's shape) and turns the
// platform's back key into the game's back action (a consent kit window over the game takes it first).
class MainSceneRuntime : public Component
{
public:
    Ref<Camera> uiCamera;
    Ref<Canvas> canvas;

protected:
    void OnEnable() override
    {
        // `this` serves as the key for removing the handler; the lambda itself captures nothing.
        // When TakeBack returns true the press is used up and the game does not see it.
        Input::OnBackEvent().Add(this, [] {
            if (!SdkSelection::TakeBack())
                UIManager::OnBackPressed();
        });
    }
    // Pairs with OnEnable: without it a disabled scene would still react to the back key, and
    // enabling it again would add a second handler.
    void OnDisable() override { Input::OnBackEvent().Remove(this); }
    void LateUpdate() override { SceneCameras::FollowCanvas(uiCamera.Get(), canvas.Get()); }
};

} // namespace

void MainSceneBuilder::Build(const AppContext& /*context*/)
{
    // Component types are registered before the first object is built. The splash path comes
    // through here and again through BuildMainScene, so Register has to bear repeated calls.
    AppComponentTypes::Register();
    if (!LocalizationManager::Loaded())
        LocalizationManager::Init();
    GamePrestartScreen* splash = BuildGamePrestartScreen();
    // Set before the splash is activated, so the callback is in place by the time it runs. The
    // returned root is dropped, as the splash has no use for it.
    splash->loadMainScene = [] { BuildMainScene(); };
    splash->gameObject()->SetActive(true);
}

GameObject* MainSceneBuilder::BuildMainScene()
{
    // Repeats the setup of Build, so this function can also be called without the splash; texts
    // that are already loaded are not loaded again.
    AppComponentTypes::Register();
    if (!LocalizationManager::Loaded())
        LocalizationManager::Init();

    GameObject* root = GameObject::Create("Main");
    root->SetActive(false);

    // Managers that the rest of the scene reaches through their static instances.
    GameObject* managers = GameObject::Create("Managers", root);
    GameObject::Create("GameEventsAnalytics", managers)->AddComponent<GameEventsAnalyticsManager>();
    GameObject::Create("ATTManager", managers)->AddComponent<ATTManager>();

    // Consent: the kit's root waits inactive for the check, and the services object (ads, analytics
    // SDKs) stays inactive until consent is settled, so nothing under it starts before.
    GameObject* consentKit = GameObject::Create("ConsentKit", managers);
    consentKit->SetActive(false);
    auto* consentKitRoot = consentKit->AddComponent<ConsentKitRoot>();
    GameObject* services = GameObject::Create("Services", managers);
    services->SetActive(false);
    auto* dependServices = services->AddComponent<GDPRDependServices>();
    auto* gdpr = GameObject::Create("GDPR", managers)->AddComponent<GDPRManager>();
    // The consent manager sits on an active object of its own and holds the two sleeping ones, so
    // it can work while they wait.
    gdpr->services = dependServices;
    gdpr->GDPRGO = consentKit;
    gdpr->GDPRRoot = consentKitRoot;

    // The parent decides when an object may start: whatever has to wait for consent goes under
    // `services`, the rest under `managers`.
    GameObject* appMetrics = GameObject::Create("AppMetrics", services);
    appMetrics->AddComponent<AppMetricsManager>();
    auto* appMetricsSdk = appMetrics->AddComponent<AppMetricsLifeCycleModule>();
    // Filled in while `services` is still inactive, so the module has its key before it wakes.
    appMetricsSdk->ApiKey = PlatformSettings::GetString("appmetrics.api_key", "");
    GameObject::Create("Ads", services)->AddComponent<AdsManager>();
    GameObject::Create("AdsTargetingAnalytics", services)->AddComponent<AdsTargetingAnalyticsManager>();
    GameObject::Create("Attribution", services)->AddComponent<AttributionController>();
    GameObject::Create("SocialSdk", services)->AddComponent<SocialSdkInitializer>();
    // Lives outside `services`, so it does not wait for consent. The pointer is kept for the
    // no-internet banner built further down.
    auto* internetChecker = GameObject::Create("InternetChecker", managers)->AddComponent<InternetChecker>();
    GameObject::Create("Shop", managers)->AddComponent<ShopManager>();
    GameObject::Create("StorePurchaser", managers)->AddComponent<StorePurchaser>();
    GameObject::Create("LifeLose", managers)->AddComponent<LifeLoseOnFailManager>();
    auto* fps = GameObject::Create("FPSCounter", managers)->AddComponent<FPSCounterLight>();
    fps->needCountAverage = true;
    GameObject::Create("Reporter", managers)->AddComponent<ReporterManager>();
    GameObject::Create("PushNotify", managers)->AddComponent<PushNotifyManager>();
    GameObject::Create("DailyHint", managers)->AddComponent<DailyHintManager>();
    GameObject::Create("DailyRewards", managers)->AddComponent<DailyRewardsManager>();

    const SceneCameras cameras = SceneCameras::Build(root);
    Camera* mainCam = cameras.main;
    Camera* gameCam = cameras.gameplay;

    // The level: its HUD and the gameplay controller.
    GameObject* world = GameObject::Create("World", root);
    LevelHudBuilder::Hud hud = LevelHudBuilder::Build(root->transform(), world->transform());
    GameObject* comboGo = GameObject::Create("ComboScoreManager", root);
    auto* combo = comboGo->AddComponent<ComboScoreManager>();
    GameObject* gameplayGo = GameObject::Create("GamePlay", world);
    auto* controller = gameplayGo->AddComponent<HOGamePlayController>();
    // The tutorial is not connected at this point; RootDI, added at the end, takes care of that.
    LevelHudBuilder::ConnectController(*controller, hud, gameCam, combo);

    // The screens canvas, above the HUD. Children draw in order: curtain, menus, popups, the
    // panels that ride over popups, flying coins, the busy indicator, then the no-internet strip.
    Canvas* screensCanvas = screenkit::ScreensCanvas(root->transform());
    Transform* screens = screensCanvas->transform();

    // The order of these calls is the drawing order, so moving a line changes which screen covers
    // which.
    BuildCurtain(screens);
    StartPauseScreen* startPause = BuildStartPauseScreen(screens);
    OptionsScreen* options = BuildOptionsScreen(screens);
    // Built inside the options window, so the options screen has to come first.
    BuildDebugPanel(options->windowRt.Get(), options->gameObject());
    HelpScreen* help = BuildHelpScreen(screens);
    GDPRScreen* gdprScreen = BuildGDPRScreen(screens);
    LifeLoseScreen* lifeLose = BuildLifeLoseScreen(screens);
    LifeRefillScreen* refill = BuildLifeRefillScreen(screens);
    AddTimeScreen* addTime = BuildAddTimeScreen(screens);
    BombScreen* bomb = BuildBombScreen(screens);
    AdsBoosterScreen* booster = BuildAdsBoosterScreen(screens);
    DailyHintScreen* dailyHint = BuildDailyHintScreen(screens);
    CheckInternetWarningScreen* internet = BuildCheckInternetWarningScreen(screens);
    LoadErrorScreen* loadError = BuildLoadErrorScreen(screens);
    ShopScreen* shop = BuildShopScreen(screens);
    RestorePurchasesScreen* restorePurchases = BuildRestorePurchasesScreen(screens);
    // Takes the pause screen's continue button, which ties this call to a place after
    // BuildStartPauseScreen.
    GiftsScreen* gifts = BuildGiftsScreen(screens, startPause->startContinueBtn->gameObject());
    // Both finish screens are built without a parent for their flying objects. That layer must be
    // created after them to draw on top, so flyParent is filled in once it exists.
    FinishScreen* finish = BuildFinishScreen(screens, nullptr);
    FinishScreenV2* finishV2 = BuildFinishScreenV2(screens, nullptr);
    RateGameScreen* rate = BuildRateGameScreen(screens);
    RectTransform* panelsArea = screenkit::Ui("PanelsSafeArea", screens);
    screenkit::Stretch(panelsArea);
    // The area is stretched over the whole canvas and then fitted to the safe area, which keeps
    // the life and coins panels clear of notches and rounded corners. The flying-objects layer
    // below is stretched without a fitter.
    panelsArea->gameObject()->AddComponent<SafeAreaFitter>();
    LifePanel* lifePanel = BuildLifePanel(panelsArea);
    CoinsPanel* coinsPanel = BuildCoinsPanel(panelsArea);
    RectTransform* flyLayer = screenkit::Ui("FlyingObjects", screens);
    screenkit::Stretch(flyLayer);
    finish->flyParent = flyLayer;
    finishV2->flyParent = flyLayer;
    flyLayer->gameObject()->AddComponent<FlyingObjectsEmitter>();
    PreloaderScreen* preloader = BuildPreloaderScreen(screens);
    // Created last on this canvas so that it draws over everything else there; it also needs the
    // HUD bars and the gameplay camera, which exist by now.
    BuildNoInternetBanner(screens, internetChecker, hud.topContainer, hud.topBar, gameCam);

    // A right-to-left language reads the screens from the right: the panels, the HUD and every row
    // are laid out as the mirror image (the curtain's halves and the multiplier's sweep keep theirs).
    if (LocalizationManager::IsArabic()) {
        // Returns true for objects to leave as they are. The curtain is recognised by its object
        // name, so renaming that object would let it be mirrored; the multiplier panel is
        // recognised by its component.
        auto keep = [](const GameObject* go) {
            return go->name() == "BackCurtain" || go->GetComponent<FinishScreenMultiplyPanel>() != nullptr;
        };
        // Runs after both canvases are complete, so that every screen and HUD part is in the tree
        // when it is mirrored.
        LayoutMirror::Mirror(screensCanvas->transform(), keep);
        LayoutMirror::Mirror(hud.canvas->transform(), keep);
        // The casts give the list a single element type. These positions are plain numbers stored
        // in the panels, not part of the layout tree, so they are flipped by hand: a hidePos.x of
        // 300 becomes -300, and y stays.
        for (ShowRequestPanel* panel : {static_cast<ShowRequestPanel*>(lifePanel), static_cast<ShowRequestPanel*>(coinsPanel)}) {
            panel->hidePos.x = -panel->hidePos.x;
            panel->showPos.x = -panel->showPos.x;
        }
        // Stored offsets again, held by the tutorial layer, which may be absent.
        if (hud.tutorialUI)
            hud.tutorialUI->shiftAddons.Mirror();
    }

    auto* runtime = root->AddComponent<MainSceneRuntime>();
    runtime->uiCamera = mainCam;
    // The camera follows the screens canvas here, whereas LevelScene follows the HUD canvas.
    runtime->canvas = screensCanvas;

    auto* ui = root->AddComponent<UIManager>();
    LevelHudBuilder::ConnectUi(*ui, hud, gameCam);
    ui->bombScreenUI = bomb;
    ui->startpauseScreenUI = startPause;
    ui->addTimeScreenUI = addTime;
    ui->optionsScreenUI = options;
    ui->helpScreenUI = help;
    ui->gdprScreenUI = gdprScreen;
    ui->preloaderScreenUI = preloader;
    ui->lifeLoseScreenUI = lifeLose;
    ui->lifeRefillScreenUI = refill;
    ui->shopScreen = shop;
    ui->restorePurchasesSceenUI = restorePurchases;
    ui->finishScreenUI = finish;
    ui->finishScreenV2UI = finishV2;
    ui->rateGameScreenUI = rate;
    ui->giftsScreenUI = gifts;
    ui->checkInternetWarningScreenUI = internet;
    ui->loadErrorScreenUI = loadError;
    ui->dailyHintScreen = dailyHint;
    ui->adsBoosterScreen = booster;
    ui->lifePanel = lifePanel;
    ui->coinsPanel = coinsPanel;
    // Offsets for sliding the HUD away, purely vertical, so a right-to-left layout needs no change
    // to them. At 300 units they exceed the top bar's height of 190.
    ui->mainUITopContainerHidePos = {0, 300};
    ui->mainUIBottomContainerHidePos = {0, -300};
    ui->additionalUITopContainerHidePos = {0, 300};

    // The session flow wakes last, once every manager it talks to exists.
    auto* mainController = GameObject::Create("Session", root)->AddComponent<MainController>();
    // Assigned while the root is still inactive, so the session finds both references when it
    // wakes.
    mainController->gamePlayController = controller;
    mainController->gdprManager = gdpr;
    root->AddComponent<RootDI>();

    // The one point where the scene comes to life. The consent kit and `services` were switched
    // off on their own objects, so they stay asleep even though their parent is now active.
    root->SetActive(true);
    return root;
}
