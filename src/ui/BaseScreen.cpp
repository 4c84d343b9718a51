/*
 * Plays the opening and closing of screens and keeps the shared stack of popups. Opening goes
 * through HideLastActive, which stacks the popup and closes the one beneath before openNow runs.
 * Closing switches the object off, reports to the caller and the hide event, and then lets
 * ShowLastActive pop the popup and re-open the one beneath. Screens with isPopup unset animate the
 * same way but stay off the stack. Each screen has one sequence, mShowSeq, so starting a new
 * animation first kills the last.
 */
#include "ui/BaseScreen.h"

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

// Ordered bottom to top, with the top popup at the back. The pointers do not own the screens. A
// popup that waits closed under another one stays listed, which is how it is found again.
std::vector<BaseScreen*> BaseScreen::s_ActivePopups;
BaseScreen::ScreenTypes BaseScreen::CurrentScreenType = BaseScreen::ScreenTypes::Other;

namespace {
const bool kResetRegistered = [] {
    eng::StaticState::Register([] {
        BaseScreen::s_ActivePopups.clear();
        BaseScreen::CurrentScreenType = BaseScreen::ScreenTypes::Other;
    });
    return true;
}();

eng::Tween fadeImage(eng::Image* img, float to, float duration, const eng::Object* link)
{
    eng::Ref<eng::Image> ref(img);
    return eng::Tweens::To([ref] { return ref ? ref->color.a : 0.0f; },
                           [ref](float v) {
                               if (ref)
                                   ref->color.a = v;
                           },
                           to, duration)
        .SetEase(eng::Ease::Linear)
        .SetLink(link);
}
} // namespace

// Copies the references and the popup flag only. Subscribers, the running sequence and the closing
// state belong to one screen, so the copy starts with its own.
BaseScreen::BaseScreen(const BaseScreen& other)
    : eng::Component(other), backgroundFaderImg(other.backgroundFaderImg), windowRt(other.windowRt),
      isPopup(other.isPopup)
{
}

BaseScreen::~BaseScreen()
{
    // A screen may be destroyed while it is still stacked; without this, ShowLastActive or
    // HideLastActive could follow a dangling pointer.
    s_ActivePopups.erase(std::remove(s_ActivePopups.begin(), s_ActivePopups.end(), this), s_ActivePopups.end());
}

void BaseScreen::SubscribeOnShowStart(const void* owner, std::function<void(IBaseScreen*)> handler)
{
    OnShowStartEvent.Add(owner, std::move(handler));
}
void BaseScreen::UnsubscribeOnShowStart(const void* owner) { OnShowStartEvent.Remove(owner); }
void BaseScreen::SubscribeOnShowDone(const void* owner, std::function<void(IBaseScreen*)> handler)
{
    OnShowDoneEvent.Add(owner, std::move(handler));
}
void BaseScreen::UnsubscribeOnShowDone(const void* owner) { OnShowDoneEvent.Remove(owner); }
void BaseScreen::SubscribeOnHide(const void* owner, std::function<void(IBaseScreen*)> handler)
{
    OnHideEvent.Add(owner, std::move(handler));
}
void BaseScreen::UnsubscribeOnHide(const void* owner) { OnHideEvent.Remove(owner); }

bool BaseScreen::IsShown() const
{
    return gameObject()->activeSelf();
}

bool BaseScreen::PressBack()
{
    // mClosing covers the closing animation, when the object is still active. The activity check
    // covers a popup waiting under another one, since hideScreen has switched its object off.
    if (mClosing || !gameObject()->activeInHierarchy())
        return false;
    eng::Button* button = backButton();
    return button != nullptr && button->TryClick();
}

void BaseScreen::Awake() {}

void BaseScreen::OnDestroy()
{
    mShowSeq.Kill();
}

void BaseScreen::showScreen(Callback completeCallback, float customFadeValue)
{
    // openNow is passed on as a callback because the popup beneath may need its closing animation
    // first; this screen stays as it is until that has finished.
    HideLastActive([this, completeCallback = std::move(completeCallback), customFadeValue]() mutable {
        openNow(std::move(completeCallback), customFadeValue);
    });
}

void BaseScreen::openNow(Callback completeCallback, float customFadeValue)
{
    mClosing = false;
    gameObject()->SetActive(true);
    mShowSeq.Kill();
    OnShowStartEvent.Invoke(this);
    eng::Image* fader = backgroundFaderImg.Get();
    eng::RectTransform* window = windowRt.Get();
    // With nothing to animate the screen is done at once, with the same order as the animated
    // path: the callback first, then the event.
    if (!fader && !window) {
        if (completeCallback)
            completeCallback();
        OnShowDoneEvent.Invoke(this);
        return;
    }
    mShowSeq = eng::Sequence::Create();
    mShowSeq.SetLink(this);
    if (fader) {
        // Starting from zero makes each opening a full one. The fade takes 0.5 s and the joined
        // scaling 0.4 s, so completion comes after 0.5 s with a fader and 0.4 s with a window
        // alone.
        fader->color.a = 0.0f;
        mShowSeq.Append(fadeImage(fader, customFadeValue, 0.5f, this));
    }
    if (window) {
        window->SetLocalScale({0, 0, 0});
        eng::Tween scale = eng::Tweens::Scale(window, 1.0f, 0.4f).SetEase(eng::Ease::OutBack);
        if (fader)
            mShowSeq.Join(scale);
        else
            mShowSeq.Append(scale);
    }
    mShowSeq.OnComplete([this, completeCallback = std::move(completeCallback)] {
        if (completeCallback)
            completeCallback();
        OnShowDoneEvent.Invoke(this);
    });
}

void BaseScreen::hideScreen(Callback completeCallback)
{
    mClosing = true;
    mShowSeq.Kill();
    // Shared by the immediate and the animated path. The screen is still on the stack while the
    // callback and the hide event run; ShowLastActive takes it off as the last step.
    auto finish = [this, completeCallback = std::move(completeCallback)] {
        gameObject()->SetActive(false);
        if (completeCallback)
            completeCallback();
        OnHideEvent.Invoke(this);
        ShowLastActive(nullptr);
    };
    eng::Image* fader = backgroundFaderImg.Get();
    eng::RectTransform* window = windowRt.Get();
    if (!fader && !window) {
        finish();
        return;
    }
    mShowSeq = eng::Sequence::Create();
    mShowSeq.SetLink(this);
    if (fader)
        mShowSeq.Append(fadeImage(fader, 0.0f, 0.4f, this));
    if (window) {
        eng::Tween scale = eng::Tweens::Scale(window, 0.0f, 0.3f).SetEase(eng::Ease::InCubic);
        if (fader)
            mShowSeq.Join(scale);
        else
            mShowSeq.Append(scale);
    }
    mShowSeq.OnComplete(std::move(finish));
}

// Unlike showScreen, this scales the window and nothing else: the stack, the object's active
// state, the fader and the events are left alone. The same holds for hidePopup.
void BaseScreen::showPopup(Callback completeCallback)
{
    eng::RectTransform* window = windowRt.Get();
    if (window)
        window->SetLocalScale({0, 0, 0});
    scaleWindow(1.0f, 0.4f, eng::Ease::OutBack, std::move(completeCallback));
}

void BaseScreen::hidePopup(Callback completeCallback)
{
    scaleWindow(0.0f, 0.3f, eng::Ease::InCubic, std::move(completeCallback));
}

// Pops the popup's window to `scale`; without a window the popup is done at once.
void BaseScreen::scaleWindow(float scale, float duration, eng::Ease ease, Callback completeCallback)
{
    mShowSeq.Kill();
    eng::RectTransform* window = windowRt.Get();
    if (!window) {
        if (completeCallback)
            completeCallback();
        return;
    }
    mShowSeq = eng::Sequence::Create();
    mShowSeq.SetLink(this);
    mShowSeq.Append(eng::Tweens::Scale(window, scale, duration).SetEase(ease));
    mShowSeq.OnComplete([completeCallback = std::move(completeCallback)] {
        if (completeCallback)
            completeCallback();
    });
}

void BaseScreen::HideLastActive(Callback complete)
{
    // A popup re-opened from the stack is already listed, so it skips this block and opens
    // directly. For a new one, say B over A, the list becomes [A, B], and the entry at size - 2 is
    // A. A is closed and B's opening runs as A's completion callback.
    if (isPopup && std::find(s_ActivePopups.begin(), s_ActivePopups.end(), this) == s_ActivePopups.end()) {
        s_ActivePopups.push_back(this);
        if (s_ActivePopups.size() >= 2) {
            BaseScreen* below = s_ActivePopups[s_ActivePopups.size() - 2];
            below->hideScreen(std::move(complete));
            return;
        }
    }
    if (complete)
        complete();
}

void BaseScreen::ShowLastActive(Callback complete)
{
    // The check for the top keeps a covered popup listed: when A closes because B opened over it,
    // the back is B, so nothing is popped. When B closes later, it is popped and A is shown again.
    if (isPopup && !s_ActivePopups.empty() && s_ActivePopups.back() == this) {
        s_ActivePopups.pop_back();
        if (!s_ActivePopups.empty())
            s_ActivePopups.back()->showScreen(nullptr, mBackFadeValue);
    }
    // Runs without waiting for the re-opened popup, whose own animation may have just begun.
    if (complete)
        complete();
}
