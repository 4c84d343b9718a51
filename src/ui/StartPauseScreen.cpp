/*
 * Drives one menu that serves as the start, pause and level-finish screen. Show stores the
 * caller's callbacks and starts openTask, which raises the curtain, fills in the texts, fades the
 * menu in and unlocks the buttons. Continuing or restarting runs closeTask, which fades it out;
 * the object is then deactivated and the choice reported through the click callback. mCurType
 * selects the variant and mSeq holds the current fade. Opening and closing both begin with
 * StopAllTasks, so that their steps never interleave.
 */
#include "ui/StartPauseScreen.h"

#include "ui/CaseStory.h"

#include <utility>

#include "ads/AdsManager.h"
#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "ui/BackCurtainAnimation.h"
#include "ui/HelpScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/UIManager.h"

#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/tasks/Completion.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"

#include <string>

StartPauseScreen* StartPauseScreen::instance = nullptr;

namespace {
// The flag exists for its initializer, which registers the reset of the static pointer during
// static initialization.
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { StartPauseScreen::instance = nullptr; });
    return true;
}();

void setVisible(const eng::Ref<eng::Button>& btn, bool visible)
{
    if (btn)
        btn->gameObject()->SetActive(visible);
}
} // namespace

// The instance is claimed here as well as in Awake, so the static queries can find a screen that
// has not woken yet.
StartPauseScreen::StartPauseScreen()
{
    eng::SingleInstance<StartPauseScreen>::Take(instance, this);
}

// Only the references to the screen's parts are copied. Callbacks, the running fade and the mode
// flags belong to one showing and are left out.
StartPauseScreen::StartPauseScreen(const StartPauseScreen& other)
    : eng::Component(other), startContinueBtn(other.startContinueBtn), optionsBtn(other.optionsBtn),
      helpBtn(other.helpBtn), noAdsBtn(other.noAdsBtn), giftBtn(other.giftBtn),
      startContinueBtnText(other.startContinueBtnText), descrText(other.descrText), confettiGO(other.confettiGO),
      cg(other.cg), titlePlate(other.titlePlate), titleText(other.titleText), caseNameText(other.caseNameText),
      caseStoryText(other.caseStoryText)
{
    eng::SingleInstance<StartPauseScreen>::Take(instance, this);
}

StartPauseScreen::~StartPauseScreen()
{
    eng::SingleInstance<StartPauseScreen>::Release(instance, this);
}

bool StartPauseScreen::IsShowing() { return instance != nullptr && instance->gameObject()->activeSelf(); }

// Without an instance this answers Start, so a caller that must tell the two apart needs IsShowing
// too.
StartPauseScreen::ScreenType StartPauseScreen::CurrentType()
{
    return instance ? instance->mCurType : ScreenType::Start;
}

void StartPauseScreen::Awake()
{
    eng::SingleInstance<StartPauseScreen>::Take(instance, this);
    // The listeners are added without clearing older ones, so a second pass would make each click
    // act twice.
    if (mWired)
        return;
    mWired = true;
    if (startContinueBtn)
        startContinueBtn->onClick().Add(this, [this] { onStartContinueClicked(); });
    if (optionsBtn)
        optionsBtn->onClick().Add(this, [this] { onOptionsClicked(); });
    if (helpBtn)
        helpBtn->onClick().Add(this, [this] { onHelpClicked(); });
    if (giftBtn)
        giftBtn->onClick().Add(this, [this] { onGiftClicked(); });
}

void StartPauseScreen::OnDestroy()
{
    mSeq.Kill();
}

void StartPauseScreen::setButtonsInteractable(bool interactable)
{
    for (const auto* btn : {&startContinueBtn, &optionsBtn, &helpBtn, &noAdsBtn})
        if (*btn)
            (*btn)->interactable = interactable;
}

// Resets what the previous showing left behind and starts the opening. The buttons stay locked
// until openTask releases them, so a tap during the fade can't start closing a half-open menu.
void StartPauseScreen::Show(ScreenType type, std::function<void()> onShowDone,
                            std::function<void(BtnTypes)> onBtnClick, std::function<void()> onHideStartCallback)
{
    mOptionsShowed = false;
    mBackPending = false;
    setButtonsInteractable(false);
    mCurType = type;
    mOnShowComplete = std::move(onShowDone);
    mOnBtnClickAction = std::move(onBtnClick);
    mOnHideStartCallback = std::move(onHideStartCallback);
    setVisible(giftBtn, GlobalGameData::DailyRewardsActive());
    mSeq.Kill();
    if (cg)
        cg->alpha = 0.0f;
    gameObject()->SetActive(true);
    // An earlier opening or closing still under way would otherwise go on with the callbacks just
    // stored.
    StopAllTasks();
    StartTask(openTask());
}

// Fades from the group's present alpha, so a close that interrupts an opening continues from where
// it stood without a jump.
eng::Task StartPauseScreen::fadeTask(float to)
{
    eng::Ref<eng::CanvasGroup> group = cg;
    mSeq.Kill();
    mSeq = eng::Tweens::To([group] { return group ? group->alpha : 0.0f; },
                           [group](float v) {
                               if (group)
                                   group->alpha = v;
                           },
                           to, 0.3f)
               .SetEase(eng::Ease::Linear)
               .SetLink(this);
    // The wait ends once the tween is no longer active, whether it finished or was killed.
    while (mSeq.IsActive())
        co_await eng::NextFrame();
}

eng::Task StartPauseScreen::openTask()
{
    eng::Completion<> curtainShown;
    BackCurtainAnimation::Show(curtainShown.Callback());
    // Texts and buttons change only once the curtain has been shown.
    co_await curtainShown;

    const int level = GlobalGameData::Level();
    switch (mCurType) {
    case ScreenType::Start:
        LocalizationManager::SetLoca(startContinueBtnText, "key_startscreen_play_btn", {std::to_string(level)});
        setVisible(startContinueBtn, true);
        setVisible(optionsBtn, true);
        setVisible(helpBtn, true);
        if (descrText)
            descrText->gameObject()->SetActive(false);
        break;
    case ScreenType::Pause:
        LocalizationManager::SetLoca(startContinueBtnText, "key_continue_btn");
        setVisible(startContinueBtn, true);
        setVisible(optionsBtn, true);
        setVisible(helpBtn, true);
        if (descrText)
            descrText->gameObject()->SetActive(false);
        break;
    case ScreenType::Finish:
        // The level counter still names the level just finished: after level 7 the description
        // gets 7 and the button gets 8.
        LocalizationManager::SetLoca(startContinueBtnText, "key_startscreen_play_btn", {std::to_string(level + 1)});
        if (descrText) {
            descrText->gameObject()->SetActive(true);
            LocalizationManager::SetLoca(descrText, "key_finishscreen_descr", {std::to_string(level)});
        }
        if (confettiGO)
            confettiGO->SetActive(true);
        break;
    }
    // The comparison is strict. If the threshold were 3, the button would stay hidden on level 4
    // and appear on level 5.
    setVisible(noAdsBtn, level > GlobalGameData::ADStartShowOnLevel_GameNextLevel() + 1);
    showTitleAndCase();

    co_await fadeTask(1.0f);

    // The caller hears of the opening while the buttons are still locked.
    if (mOnShowComplete)
        mOnShowComplete();
    mAdShowed = false;

    if (mCurType != ScreenType::Finish) {
        setButtonsInteractable(true);
        // The remembered Back is cleared whatever the type, but only a pause menu acts on it. This
        // has to follow the unlocking, or TryClick would find the button locked again.
        if (std::exchange(mBackPending, false) && mCurType == ScreenType::Pause)
            if (eng::Button* main = startContinueBtn.Get())
                main->TryClick();
        co_return;
    }
    // Drawing 1 unlocks the menu without an ad and leaves mAdShowed false, which moves the ad to
    // after the Play press. The other outcome tries the ad now, with the buttons locked until it
    // is done.
    if (eng::Random::Range(0, 2) == 1) {
        setButtonsInteractable(true);
        co_return;
    }
    // Set before readiness is checked, so this branch rules out the later ad even when none could
    // be shown here.
    mAdShowed = true;
    if (AdsManager::AdIsReady(PlacementId::game_next_level_before)) {
        eng::Completion<> adDone;
        AdsManager::ShowAd(PlacementId::game_next_level_before, adDone.Callback(), -1);
        co_await adDone;
    }
    setButtonsInteractable(true);
}

void StartPauseScreen::showTitleAndCase()
{
    const bool paused = mCurType == ScreenType::Pause;
    if (eng::GameObject* plate = titlePlate.Get())
        plate->SetActive(paused);
    if (paused)
        LocalizationManager::SetLoca(titleText, "key_pause_title");
    // The case on the board is the level's own (about to start, or paused); the finish menu has
    // its own description line there.
    const bool withCase = mCurType != ScreenType::Finish;
    // The finish menu gets an empty story, which hides both labels and clears their text. An empty
    // name or story hides just its own label.
    const CaseStory story = withCase ? CaseStory::ForCurrentLevel() : CaseStory{};
    for (auto [label, text] : {std::pair{caseNameText.Get(), &story.name}, std::pair{caseStoryText.Get(), &story.story}}) {
        if (!label)
            continue;
        label->gameObject()->SetActive(withCase && !text->empty());
        if (LocalizationManager::IsArabic())
            label->rightToLeft = true;
        label->SetText(*text);
    }
}

// Locks the buttons, tells the caller that hiding has begun, fades out and, if asked, lifts the
// curtain before running completion. Callers deactivate the object in completion, not earlier, so
// the fade stays visible.
eng::Task StartPauseScreen::closeTask(bool openCurtain, std::function<void()> completion)
{
    mSeq.Kill();
    setButtonsInteractable(false);
    if (confettiGO)
        confettiGO->SetActive(false);
    if (mOnHideStartCallback)
        mOnHideStartCallback();
    co_await fadeTask(0.0f);
    if (openCurtain) {
        eng::Completion<> curtainHidden;
        BackCurtainAnimation::Hide(curtainHidden.Callback());
        co_await curtainHidden;
    }
    if (completion)
        completion();
}

// The action is taken out before it is called, so one showing reports at most once, and an action
// that calls Show again keeps the new callback it stores.
void StartPauseScreen::report(BtnTypes btn)
{
    auto action = std::move(mOnBtnClickAction);
    mOnBtnClickAction = nullptr;
    if (action)
        action(btn);
}

// Play is reported whatever the ad's result, and at once when no ad is ready, so an ad never
// decides whether the game goes on.
void StartPauseScreen::reportAfterAd(int placement)
{
    const auto id = static_cast<PlacementId>(placement);
    if (AdsManager::AdIsReady(id))
        AdsManager::ShowAd(id, [this](AdShowResTypes) { report(BtnTypes::Play); }, -1);
    else
        report(BtnTypes::Play);
}

void StartPauseScreen::onStartContinueClicked()
{
    // With no lives left the refill screen opens and this menu stays as it is, its callbacks still
    // unused.
    if (GlobalGameData::LifeCount() == 0) {
        UIManager::LifeRefillScreenShow(LifeRefillScreenPanelTypes::Lifes, [](LifeRefillScreenStates) {}, [] {},
                                        true, false);
        return;
    }
    OptionsScreen* options = UIManager::GetOptionsScreen();
    // Continuing turns into a restart only if the options were opened during this pause and now
    // require one.
    if (mCurType == ScreenType::Pause && mOptionsShowed && options && options->NeedRestartLevel()) {
        onRestartClicked();
        return;
    }
    // Copied so that the completion acts on the type that was clicked, even if mCurType changes
    // during the fade.
    const ScreenType type = mCurType;
    StopAllTasks();
    // Only a resumed pause lifts the curtain here; after Start and Finish it is left up.
    StartTask(closeTask(type == ScreenType::Pause, [this, type] {
        // Deactivated before reporting, because the reported action may show this screen again and
        // must not be undone.
        gameObject()->SetActive(false);
        switch (type) {
        case ScreenType::Start: reportAfterAd(static_cast<int>(PlacementId::start_level_start)); break;
        case ScreenType::Pause: reportAfterAd(static_cast<int>(PlacementId::pause_resume)); break;
        case ScreenType::Finish:
            // At most one of the two finish ads is tried: this one runs only if the opening
            // skipped its own.
            if (!mAdShowed)
                reportAfterAd(static_cast<int>(PlacementId::game_next_level));
            else
                report(BtnTypes::Play);
            break;
        }
    }));
}

// On an inactive screen there is nothing to fade, so the restart is reported directly. Otherwise
// the menu closes first and leaves the curtain up.
void StartPauseScreen::onRestartClicked()
{
    if (!gameObject()->activeSelf()) {
        report(BtnTypes::Restart);
        return;
    }
    StopAllTasks();
    StartTask(closeTask(false, [this] {
        gameObject()->SetActive(false);
        report(BtnTypes::Restart);
    }));
}

// Returns true when Back was used up here. Start and finish menus, or a missing main button,
// return false and leave it to the caller.
bool StartPauseScreen::PressBack()
{
    eng::Button* main = startContinueBtn.Get();
    if (mCurType != ScreenType::Pause || !main)
        return false;
    if (main->TryClick())
        return true;
    // A Back that comes while the pause screen is still opening (Back, Back in quick succession) is
    // answered as soon as it is open, rather than lost.
    mBackPending = true;
    return true;
}

void StartPauseScreen::HideWithRestartBtn()
{
    onRestartClicked();
}

void StartPauseScreen::onOptionsClicked()
{
    // The argument is true only for the first opening of the options since Show.
    if (OptionsScreen* options = UIManager::GetOptionsScreen())
        options->Show(!mOptionsShowed);
    mOptionsShowed = true;
}

void StartPauseScreen::onHelpClicked()
{
    if (HelpScreen* help = UIManager::GetHelpScreen())
        help->Show();
}

void StartPauseScreen::onGiftClicked()
{
    UIManager::ShowGiftsScreen();
}
