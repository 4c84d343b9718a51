/*
 * Routes requests to show or hide a screen to the component wired in the scene, and wraps the
 * callbacks so that the life and coins panels are set for that screen and put back afterwards. The
 * static operations go through the single live instance and test both it and the wired reference.
 * Where a screen is absent, many of them run the completion at once or report a default button, so
 * that the flow waiting on them goes on. The level HUD is slid in by a tween kept in seq, and Back
 * is handed to whichever layer is on top.
 */
#include "ui/UIManager.h"

#include "core/GlobalGameData.h"
#include "game/BoosterHintBtn.h"
#include "game/ItemsContainer.h"
#include "ui/BackCurtainAnimation.h"
#include "engine/objects/SingleInstance.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/HOGameSceneManager.h"
#include "game/HOGamePlayController.h"
#include "ui/AdsBoosterScreen.h"
#include "ui/BaseScreen.h"
#include "ui/CheckInternetWarningScreen.h"
#include "ui/LoadErrorScreen.h"
#include "ui/CoinsPanel.h"
#include "ui/DailyHintScreen.h"
#include "ui/FinishScreenV2.h"
#include "ui/GamePrestartScreen.h"
#include "ui/HelpScreen.h"
#include "ui/LifeLoseScreen.h"
#include "ui/LifePanel.h"
#include "ui/LifeRefillScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/PreloaderScreen.h"
#include "ui/RateGameScreen.h"
#include "retention/GiftsScreen.h"
#include "ui/ShopScreen.h"

#include "ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

UIManager* UIManager::instance = nullptr;

namespace {
// The constant exists only for its initialiser, which registers the reset during static
// initialisation. The reset clears the pointer, so that code running after it does not find an
// earlier manager.
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { UIManager::instance = nullptr; });
    return true;
}();

// Null both when no manager is alive and when the scene wired no panel, so callers test just the
// result. The panel is looked up again on each call, and so a delayed callback never holds a panel
// pointer from the time the screen was opened.
LifePanel* lifePanelOf() { return UIManager::instance ? UIManager::instance->lifePanel.Get() : nullptr; }
CoinsPanel* coinsPanelOf() { return UIManager::instance ? UIManager::instance->coinsPanel.Get() : nullptr; }

// Shows the panel and then sets whether its buttons take taps. Callers pass false where the panel
// is there to be read but must not open anything over the screen being shown.
void lifeShow(bool buttons)
{
    if (LifePanel* p = lifePanelOf()) {
        p->Show();
        p->EnableBtns(buttons);
    }
}

void coinsShow(bool buttons)
{
    if (CoinsPanel* p = coinsPanelOf()) {
        p->Show();
        p->EnableBtns(buttons);
    }
}

} // namespace

UIManager::UIManager()
{
    eng::SingleInstance<UIManager>::Take(instance, this);
}

UIManager::UIManager(const UIManager& other)
    : eng::Component(other), mainUITopContainerHidePos(other.mainUITopContainerHidePos),
      mainUIBottomContainerHidePos(other.mainUIBottomContainerHidePos),
      additionalUITopContainerHidePos(other.additionalUITopContainerHidePos)
{
    // A copied manager claims the instance through the same helper as a constructed one, and the
    // destructor releases it with the same pair of arguments.
    eng::SingleInstance<UIManager>::Take(instance, this);
}

UIManager::~UIManager()
{
    eng::SingleInstance<UIManager>::Release(instance, this);
}

void UIManager::OnDestroy()
{
    // The running sequence's completion captures this, so it is stopped before the component goes
    // away.
    seq.Kill();
}

void UIManager::FinishScreenShow(std::function<void(FinishScreen::BtnTypes)> btnClickCallback,
                                 std::function<void()> onStartHideCallback)
{
    BackCurtainAnimation::Show(nullptr);
    // Captures nothing: the panels are found through the instance when the screen calls back, not
    // when it was asked to show.
    auto onShow = [] {
        lifeShow(true);
        coinsShow(true);
    };
    // Wrapped so that the screen always receives a callable, even when the caller passed an empty
    // function.
    auto onStartHide = [onStartHideCallback = std::move(onStartHideCallback)] {
        if (onStartHideCallback)
            onStartHideCallback();
    };
    // The variant with the multiplier is preferred when the game data asks for it. If the scene
    // lacks it, control falls through to the plain screen; btnClickCallback is still intact there,
    // because it is moved only in the branch that returns.
    if (GlobalGameData::FinishScreenWithMultiply()) {
        if (FinishScreenV2* v2 = instance ? instance->finishScreenV2UI.Get() : nullptr) {
            v2->Show(onShow, std::move(btnClickCallback), onStartHide);
            return;
        }
        eng::Log::Warning("[UIManager::FinishScreenShow] the scene has no FinishScreenV2; showing FinishScreen");
    }
    FinishScreen* screen = instance ? instance->finishScreenUI.Get() : nullptr;
    if (!screen) {
        // With no screen at all the result is reported as NoThanks, so the caller's flow continues
        // as if the player had declined.
        if (btnClickCallback)
            btnClickCallback(FinishScreen::BtnTypes::NoThanks);
        return;
    }
    screen->Show(onShow, std::move(btnClickCallback), onStartHide);
}

// Switches the level's camera and its canvas together, so neither is left drawing without the
// other. Either may be unwired.
void UIManager::setLevelViewEnabled(bool enabled)
{
    if (gameCamera)
        gameCamera->SetEnabled(enabled);
    if (canvasGameUI)
        canvasGameUI->SetEnabled(enabled);
}

void UIManager::StartPauseScreenShow(StartPauseScreen::ScreenType screenType, std::function<void()> onStartHide,
                                     std::function<void(StartPauseScreen::BtnTypes)> onBtnClick)
{
    StartPauseScreen* screen = instance ? instance->startpauseScreenUI.Get() : nullptr;
    if (!screen) {
        // Without the screen nobody could press the main button, so Play is reported at once and
        // the level starts or resumes.
        if (onBtnClick)
            onBtnClick(StartPauseScreen::BtnTypes::Play);
        return;
    }
    lifeShow(true);
    coinsShow(true);
    // The level view goes off in the callback for a finished show and comes back in the one for a
    // starting hide. It is therefore drawn during both transitions and off only while the menu is
    // fully up.
    screen->Show(
        screenType, [] {
            if (instance)
                instance->setLevelViewEnabled(false);
        },
        std::move(onBtnClick),
        [onStartHide = std::move(onStartHide)] {
            // The caller's step runs before the level view is enabled again, so what it changes in
            // the level is in place before the camera and canvas are switched on.
            if (onStartHide)
                onStartHide();
            if (instance)
                instance->setLevelViewEnabled(true);
            if (LifePanel* p = lifePanelOf()) {
                p->Hide(true);
                p->EnableBtns(true);
            }
            if (CoinsPanel* p = coinsPanelOf()) {
                p->Hide(true);
                p->EnableBtns(true);
            }
        });
}

namespace {
// Whether a's screen draws over b's (both children of the screens canvas, later drawn on top).
bool drawsAbove(const eng::Component* a, const eng::Component* b)
{
    // Sibling indices can be compared only under one parent. For components with different parents
    // the answer is false in both directions.
    const eng::Transform* ta = a->transform();
    const eng::Transform* tb = b->transform();
    return ta->parent() == tb->parent() && ta->GetSiblingIndex() > tb->GetSiblingIndex();
}

// The shop opens from the coins panel, which rides over every screen; a screen that stays open
// under it (the gifts screen is not a stacked popup) must not cover it, so it moves above them.
void raiseAboveOpenScreens(ShopScreen* shop)
{
    eng::Transform* parent = shop->transform()->parent();
    if (!parent)
        return;
    // Stays -1 when nothing above the shop needs to be passed, and then the shop keeps its place.
    // The scan starts just after the shop because siblings before it are already drawn under it.
    int top = -1;
    for (int i = shop->transform()->GetSiblingIndex() + 1; i < parent->childCount(); ++i) {
        eng::GameObject* go = parent->GetChild(i)->gameObject();
        if (!go->activeSelf())
            continue;
        const auto* popup = go->GetComponent<BaseScreen>();
        if (go->GetComponent<GiftsScreen>() || (popup && popup->isPopup))
            top = i;
    }
    // With the shop at index 2 and the gifts screen at 5, top is 5. Taking the shop out moves the
    // gifts screen to 4, and the shop lands at 5, directly over it.
    if (top >= 0)
        shop->transform()->SetSiblingIndex(top);  // counted after the shop leaves its place: just above
}
} // namespace

void UIManager::ShopScreenShow()
{
    LifePanel* life = lifePanelOf();
    // Read before lifeShow(false) overwrites it. The shop can be opened over screens that left the
    // life buttons on, such as the start screen, or off, such as the bomb screen, and onHide has
    // to return them to that state.
    const bool lifeButtons = life != nullptr && life->InteractionEnabled();
    lifeShow(false);
    coinsShow(false);
    auto onHide = [lifeButtons] {
        if (LifePanel* p = lifePanelOf()) {
            p->Hide(false);
            p->EnableBtns(lifeButtons);
        }
        if (CoinsPanel* p = coinsPanelOf()) {
            p->Hide(false);
            p->EnableBtns(true);
        }
    };
    // The shop is raised before it is shown, so it does not first appear under an open popup. With
    // no shop in the scene onHide runs immediately and undoes the two panel calls above.
    if (ShopScreen* shop = instance ? instance->shopScreen.Get() : nullptr) {
        raiseAboveOpenScreens(shop);
        shop->Show(std::move(onHide));
    }
    else
        onHide();
}

void UIManager::ShowDailyHintScreen(std::function<void()> complete)
{
    if (DailyHintScreen* screen = instance ? instance->dailyHintScreen.Get() : nullptr)
        screen->Show(std::move(complete));
    else if (complete)
        complete();
}

void UIManager::BombScreenShow(std::function<void(BombScreen::BtnTypes)> onBtnClick)
{
    lifeShow(false);
    if (BombScreen* screen = instance ? instance->bombScreenUI.Get() : nullptr)
        screen->Show(std::move(onBtnClick));
}

// The panel is hidden and its buttons are enabled again first, because BombScreenShow turned them
// off; hideComplete follows from the screen, or at once if there is none.
void UIManager::BombScreenHide(std::function<void()> hideComplete)
{
    if (LifePanel* p = lifePanelOf()) {
        p->Hide(false);
        p->EnableBtns(true);
    }
    if (BombScreen* screen = instance ? instance->bombScreenUI.Get() : nullptr)
        screen->Hide(std::move(hideComplete));
    else if (hideComplete)
        hideComplete();
}

void UIManager::AddTimeScreenShow(std::function<void(AddTimeScreen::BtnTypes)> onBtnClickCallback)
{
    lifeShow(false);
    if (AddTimeScreen* screen = instance ? instance->addTimeScreenUI.Get() : nullptr)
        screen->Show(std::move(onBtnClickCallback));
}

void UIManager::AddTimeScreenHide(std::function<void()> hideComplete)
{
    // The caller's completion runs before the life panel is hidden, the reverse of BombScreenHide.
    // Both wait for the screen to finish hiding.
    auto after = [hideComplete = std::move(hideComplete)] {
        if (hideComplete)
            hideComplete();
        if (LifePanel* p = lifePanelOf())
            p->Hide(false);
    };
    if (AddTimeScreen* screen = instance ? instance->addTimeScreenUI.Get() : nullptr)
        screen->Hide(std::move(after));
    else
        after();
}

void UIManager::ShowCheckInternetWarningScreen(std::function<void()> onComplete)
{
    if (CheckInternetWarningScreen* screen = instance ? instance->checkInternetWarningScreenUI.Get() : nullptr)
        screen->Show(std::move(onComplete));
    else if (onComplete)
        onComplete();
}

void UIManager::ShowNoInternetRetryScreen(std::function<void()> onOnline)
{
    if (CheckInternetWarningScreen* screen = instance ? instance->checkInternetWarningScreenUI.Get() : nullptr)
        screen->ShowUntilOnline(std::move(onOnline));
    else
        ShowLoadErrorScreen(std::move(onOnline)); // no way to wait for the network: the player is told
}

void UIManager::ShowLoadErrorScreen(std::function<void()> onClosed)
{
    if (LoadErrorScreen* screen = instance ? instance->loadErrorScreenUI.Get() : nullptr) {
        screen->Show(std::move(onClosed));
        return;
    }
    // The missing popup is logged and then treated as already closed, so the caller is not left
    // waiting for a button nobody can press.
    eng::Log::Warning("[UIManager::ShowLoadErrorScreen] no load error screen in the scene");
    if (onClosed)
        onClosed();
}

void UIManager::ShowGiftsScreen()
{
    if (GiftsScreen* screen = instance ? instance->giftsScreenUI.Get() : nullptr)
        screen->Show();
}

void UIManager::AdsBoostersScreenShow(std::function<void()> complete)
{
    if (AdsBoosterScreen* screen = instance ? instance->adsBoosterScreen.Get() : nullptr)
        screen->Show(std::move(complete));
    else if (complete)
        complete();
}

void UIManager::LifeLoseScreenShow(std::function<void()> onShowDone,
                                   std::function<void(LifeLoseScreenBtnTypes)> onBtnClick)
{
    lifeShow(false);
    if (LifeLoseScreen* screen = instance ? instance->lifeLoseScreenUI.Get() : nullptr)
        screen->Show(std::move(onShowDone), std::move(onBtnClick));
    else if (onShowDone)
        onShowDone();
}

void UIManager::LifeLoseScreenHide(std::function<void()> complete)
{
    if (LifePanel* p = lifePanelOf()) {
        p->Hide(false);
        p->EnableBtns(true);
    }
    if (LifeLoseScreen* screen = instance ? instance->lifeLoseScreenUI.Get() : nullptr)
        screen->Hide(std::move(complete));
    else if (complete)
        complete();
}

void UIManager::LifeRefillScreenShow(LifeRefillScreenPanelTypes panelType,
                                     std::function<void(LifeRefillScreenStates)> onStateCallback,
                                     std::function<void()> hideCallback, bool freeBtnActive, bool showByHint)
{
    LifeRefillScreen* screen = instance ? instance->lifeRefillScreenUI.Get() : nullptr;
    if (!screen) {
        if (hideCallback)
            hideCallback();
        return;
    }
    lifeShow(false);
    coinsShow(true);
    // The last two arguments go in the opposite order to this function's own parameters. Both are
    // bool, so swapping them by mistake would still compile.
    screen->Show(
        panelType, std::move(onStateCallback),
        [] {
            if (CoinsPanel* p = coinsPanelOf()) {
                p->Hide(false);
                p->EnableBtns(true);
            }
            if (LifePanel* p = lifePanelOf()) {
                p->EnableBtns(true);
                p->Hide(false);
            }
        },
        std::move(hideCallback), showByHint, freeBtnActive);
}

void UIManager::HideGamePrestartScreen(std::function<void()> complete)
{
    // The splash is reached through its own accessor and not through the manager, so this works
    // while no manager is alive.
    if (GamePrestartScreen* splash = GamePrestartScreen::Instance())
        splash->Hide(std::move(complete));
    else if (complete)
        complete();
}

void UIManager::GamePrestartScreenSetProgress(float val)
{
    if (GamePrestartScreen* splash = GamePrestartScreen::Instance())
        splash->SetProgressValue(val);
}

void UIManager::HideStartPauseScreenWithRestartBtn()
{
    if (StartPauseScreen* screen = instance ? instance->startpauseScreenUI.Get() : nullptr)
        screen->HideWithRestartBtn();
}

CoinsPanel* UIManager::GetCoinsPanel() { return coinsPanelOf(); }
LifePanel* UIManager::GetLifePanel() { return lifePanelOf(); }
ItemsContainer* UIManager::ItemsPreviewContainer()
{
    return instance ? instance->itemsPreviewContainer.Get() : nullptr;
}
BoosterHintBtn* UIManager::GetBoosterHintBtn()
{
    // Only the button's transform is wired, so the component is fetched from its object on each
    // call. The result is null if that object has no BoosterHintBtn.
    if (!instance || !instance->hintBtnRT)
        return nullptr;
    return instance->hintBtnRT->gameObject()->GetComponent<BoosterHintBtn>();
}
OptionsScreen* UIManager::GetOptionsScreen() { return instance ? instance->optionsScreenUI.Get() : nullptr; }
HelpScreen* UIManager::GetHelpScreen() { return instance ? instance->helpScreenUI.Get() : nullptr; }
RateGameScreen* UIManager::GetRateGameScreen() { return instance ? instance->rateGameScreenUI.Get() : nullptr; }
BaseScreen* UIManager::GetGDPRScreen() { return instance ? instance->gdprScreenUI.Get() : nullptr; }
BaseScreen* UIManager::GetRestorePurchasesScreen()
{
    return instance ? instance->restorePurchasesSceenUI.Get() : nullptr;
}
PreloaderScreen* UIManager::GetPreloaderScreen() { return instance ? instance->preloaderScreenUI.Get() : nullptr; }

void UIManager::setTimerPanelActive(bool active)
{
    if (timerTextPanel)
        timerTextPanel->SetActive(active);
}

// Judges the panel by the time value itself, so a timer at zero hides it, whereas
// CheckTimerVisibility looks at the mode and the timer setting and ignores the time left.
void UIManager::UpdateStageUI()
{
    if (instance)
        instance->setTimerPanelActive(GlobalGameData::Timer() > 0);
}

void UIManager::CheckTimerVisibility()
{
    if (instance)
        instance->setTimerPanelActive(!GlobalGameData::IsInfiniteTimeMode() && GlobalGameData::TimerEnabled());
}

void UIManager::ShowStageUIAnim(std::function<void()> completeCallback)
{
    if (instance)
        instance->showStageUIAnim(std::move(completeCallback));
    else if (completeCallback)
        completeCallback();
}

void UIManager::showStageUIAnim(std::function<void()> completeCallback)
{
    // Stops an earlier slide first, so that two sequences do not write the same positions.
    seq.Kill();
    for (eng::RectTransform* rt : {mainUITopContainer.Get(), mainUIBottomContainer.Get(), additionalUITopContainer.Get()})
        if (rt)
            rt->gameObject()->SetActive(true);
    setTimerPanelActive(!GlobalGameData::IsInfiniteTimeMode());
    eng::Sequence s = eng::Sequence::Create();
    s.SetLink(this);
    bool first = true;
    for (eng::RectTransform* rt : {mainUITopContainer.Get(), mainUIBottomContainer.Get(), additionalUITopContainer.Get()}) {
        if (!rt)
            continue;
        // The tween's functions hold a Ref and test it on each use, so a container destroyed
        // during the slide is skipped instead of being dereferenced.
        eng::Ref<eng::RectTransform> ref(rt);
        // Only y is animated, from its current value to 0 in half a second; x is read back on each
        // step and kept. The slide starts from the hidden positions if hideStageUI ran before.
        eng::Tween t = eng::Tweens::To([ref] { return ref ? ref->anchoredPosition().y : 0.0f; },
                                       [ref](float y) {
                                           if (ref)
                                               ref->SetAnchoredPosition({ref->anchoredPosition().x, y});
                                       },
                                       0.0f, 0.5f)
                           .SetEase(eng::Ease::OutBack);
        // The first container found is appended and the others join it, so three containers slide
        // together in 0.5 seconds rather than one after another in 1.5. The flag, not the loop
        // position, decides this because earlier containers may be unwired.
        if (first)
            s.Append(t);
        else
            s.Join(t);
        first = false;
    }
    s.OnComplete([this, completeCallback = std::move(completeCallback)] {
        // The local copy keeps the callback alive while it runs, even if it starts another slide
        // and this sequence, with its closure, is replaced.
        auto done = completeCallback;
        if (mainUIMiddleContainer)
            mainUIMiddleContainer->gameObject()->SetActive(true);
        if (done)
            done();
    });
    seq = s;
}

void UIManager::HideStageUI()
{
    if (instance)
        instance->hideStageUI();
}

// Puts the containers at their hidden positions at once, without a tween, and then deactivates
// them. The middle container has no such position because it never slides: it is only switched off
// here and on again when the slide ends.
void UIManager::hideStageUI()
{
    if (mainUITopContainer)
        mainUITopContainer->SetAnchoredPosition(mainUITopContainerHidePos);
    if (mainUIBottomContainer)
        mainUIBottomContainer->SetAnchoredPosition(mainUIBottomContainerHidePos);
    if (additionalUITopContainer)
        additionalUITopContainer->SetAnchoredPosition(additionalUITopContainerHidePos);
    for (eng::RectTransform* rt : {mainUITopContainer.Get(), mainUIMiddleContainer.Get(), mainUIBottomContainer.Get(),
                                   additionalUITopContainer.Get()})
        if (rt)
            rt->gameObject()->SetActive(false);
}

void UIManager::OnBackPressed()
{
    // Back during a full-screen ad is left to the ad: the popup under it must not close behind it.
    if (AdsManager::NowShow())
        return;
    // The gifts screen sits above every popup it can be opened over, except a shop opened over it.
    if (GiftsScreen::IsShowing() &&
        (BaseScreen::s_ActivePopups.empty() || !drawsAbove(BaseScreen::s_ActivePopups.back(), GiftsScreen::instance))) {
        GiftsScreen::instance->PressBack();
        return;
    }
    // With the gifts screen open this is reached only when the last popup draws above it, as a
    // shop moved up by raiseAboveOpenScreens does.
    if (!BaseScreen::s_ActivePopups.empty()) {
        BaseScreen::s_ActivePopups.back()->PressBack();
        return;
    }
    if (StartPauseScreen::IsShowing()) {
        StartPauseScreen::instance->PressBack();
        return;
    }
    // Back may pause only a level that is being played and is not already paused.
    if (GlobalGameData::CurrentGameState != GameStates::InGame || GlobalGameData::Pause)
        return;
    HOGamePlayController* level = HOGamePlayController::instance;
    eng::Button* pause = level ? level->pauseBtn.Get() : nullptr;
    // Goes through the button instead of pausing directly, so Back takes the same path as a tap on
    // it.
    if (pause)
        pause->TryClick();
}
