#pragma once
// One builder per screen of the main scene. Each makes the screen's objects under `parent`
// (inactive unless the screen manages its own activity) and returns its component.
namespace eng {
class Camera;
class GameObject;
class RectTransform;
class Transform;
}
class DebugPanel;
class AdsBoosterScreen;
class BackCurtainAnimation;
class BaseScreen;
class BombScreen;
class CheckInternetWarningScreen;
class LoadErrorScreen;
class CoinsPanel;
class DailyHintScreen;
class FinishScreen;
class FinishScreenV2;
class GiftsScreen;
class GDPRScreen;
class GamePrestartScreen;
class HelpScreen;
class LifeLoseScreen;
class LifePanel;
class LifeRefillScreen;
class OptionsScreen;
class PreloaderScreen;
class RateGameScreen;
class StartPauseScreen;
class AddTimeScreen;
class InternetChecker;
class RestorePurchasesScreen;
class ShopScreen;

StartPauseScreen* BuildStartPauseScreen(eng::Transform* parent);
OptionsScreen* BuildOptionsScreen(eng::Transform* parent);
HelpScreen* BuildHelpScreen(eng::Transform* parent);
GDPRScreen* BuildGDPRScreen(eng::Transform* parent);
FinishScreen* BuildFinishScreen(eng::Transform* parent, eng::Transform* flyLayer);
FinishScreenV2* BuildFinishScreenV2(eng::Transform* parent, eng::Transform* flyLayer);
RateGameScreen* BuildRateGameScreen(eng::Transform* parent);
LifeLoseScreen* BuildLifeLoseScreen(eng::Transform* parent);
LifeRefillScreen* BuildLifeRefillScreen(eng::Transform* parent);
AddTimeScreen* BuildAddTimeScreen(eng::Transform* parent);
BombScreen* BuildBombScreen(eng::Transform* parent);
AdsBoosterScreen* BuildAdsBoosterScreen(eng::Transform* parent);
DailyHintScreen* BuildDailyHintScreen(eng::Transform* parent);
CheckInternetWarningScreen* BuildCheckInternetWarningScreen(eng::Transform* parent);
LoadErrorScreen* BuildLoadErrorScreen(eng::Transform* parent);
// The gift boxes; a won hint flies to hintFlightTarget.
GiftsScreen* BuildGiftsScreen(eng::Transform* parent, eng::GameObject* hintFlightTarget);
// The coin shop, laid out from the content's "shop/shop_layout".
ShopScreen* BuildShopScreen(eng::Transform* parent);
RestorePurchasesScreen* BuildRestorePurchasesScreen(eng::Transform* parent);
PreloaderScreen* BuildPreloaderScreen(eng::Transform* parent);
// The no-internet strip at the top of the screen, handed to the internet watch.
// levelTopBar: the level HUD's top bar, which the banner keeps clear of during play (may be null).
// levelTopBar: the level's top container; levelTopBarContent: the bar inside it that moves down to
// make room for the banner during a level; levelCamera: the picture's camera, whose view gives up
// the same strip.
void BuildNoInternetBanner(eng::Transform* parent, InternetChecker* checker, eng::RectTransform* levelTopBar = nullptr,
                           eng::RectTransform* levelTopBarContent = nullptr, eng::Camera* levelCamera = nullptr);
BackCurtainAnimation* BuildCurtain(eng::Transform* parent);
LifePanel* BuildLifePanel(eng::Transform* parent);
CoinsPanel* BuildCoinsPanel(eng::Transform* parent);
GamePrestartScreen* BuildGamePrestartScreen();
// The hidden developer panel (level jump); it switches itself off whenever it is enabled.
DebugPanel* BuildDebugPanel(eng::Transform* parent, eng::GameObject* optionsScreen);
