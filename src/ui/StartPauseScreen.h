#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
class TextLabel;
} // namespace eng

// The full-screen menu before every level (start) and during a pause. Its main button decides
// whether an interstitial runs before the level starts or resumes.
class StartPauseScreen : public eng::Component
{
public:
    enum class ScreenType
    {
        Start = 0,
        Pause = 1,
        Finish = 2,
    };
    enum class BtnTypes
    {
        Play = 0,
        Restart = 1,
    };

    static StartPauseScreen* instance;

    ScreenType mCurType = ScreenType::Start;
    eng::Ref<eng::Button> startContinueBtn;
    eng::Ref<eng::Button> optionsBtn;
    eng::Ref<eng::Button> helpBtn;
    eng::Ref<eng::Button> noAdsBtn;
    eng::Ref<eng::Button> giftBtn;
    eng::Ref<eng::TextLabel> startContinueBtnText;
    eng::Ref<eng::TextLabel> descrText;
    eng::Ref<eng::GameObject> confettiGO;
    eng::Ref<eng::CanvasGroup> cg;
    // The screen's title plate ("Pause" while a level is paused) and the case the level tells.
    eng::Ref<eng::GameObject> titlePlate;
    eng::Ref<eng::TextLabel> titleText;
    eng::Ref<eng::TextLabel> caseNameText;
    eng::Ref<eng::TextLabel> caseStoryText;

    std::function<void(BtnTypes)> mOnBtnClickAction;
    std::function<void()> mOnHideStartCallback;
    std::function<void()> mOnShowComplete;
    eng::Tween mSeq;
    bool mAdShowed = false;
    bool mBackPending = false;
    bool mOptionsShowed = false;

    StartPauseScreen();
    StartPauseScreen(const StartPauseScreen& other);
    ~StartPauseScreen() override;

    static bool IsShowing();
    static ScreenType CurrentType();

    void Show(ScreenType type, std::function<void()> onShowDone, std::function<void(BtnTypes)> onBtnClick,
              std::function<void()> onHideStartCallback);
    void HideWithRestartBtn();
    // Back / Esc on this screen: a pause continues as the main button does; the start screen
    // has no way back and ignores it. Returns whether Back was taken.
    bool PressBack();

    void onStartContinueClicked();
    void onRestartClicked();
    void onOptionsClicked();
    void onHelpClicked();
    void onGiftClicked();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::Task openTask();
    eng::Task closeTask(bool openCurtain, std::function<void()> completion);
    eng::Task fadeTask(float to);
    void setButtonsInteractable(bool interactable);
    void showTitleAndCase();
    void report(BtnTypes btn);
    void reportAfterAd(int placement);

    bool mWired = false;
};
