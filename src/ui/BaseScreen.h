#pragma once

#include "ui/IBaseScreen.h"

#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <functional>
#include <vector>

namespace eng {
class Button;
class Image;
class RectTransform;
} // namespace eng

// The show/hide contract of every popup screen: a dimming image fades in behind a window that
// scales in. Popups form a stack: opening one closes the one below it completely, and closing the
// top one re-opens the one below.
class BaseScreen : public eng::Component, public IBaseScreen
{
public:
    enum class ScreenTypes
    {
        StartScreen = 0,
        Other = 1,
    };

    using Callback = std::function<void()>;

    eng::Event<IBaseScreen*> OnShowStartEvent;
    eng::Event<IBaseScreen*> OnShowDoneEvent;
    eng::Event<IBaseScreen*> OnHideEvent;

    eng::Ref<eng::Image> backgroundFaderImg;
    eng::Ref<eng::RectTransform> windowRt;
    bool isPopup = false;
    eng::Sequence mShowSeq;

    static std::vector<BaseScreen*> s_ActivePopups;
    static ScreenTypes CurrentScreenType;
    static constexpr float mBackFadeValue = 0.68f;

    BaseScreen() = default;
    BaseScreen(const BaseScreen& other);
    ~BaseScreen() override;

    virtual void SubscribeOnShowStart(const void* owner, std::function<void(IBaseScreen*)> handler);
    virtual void UnsubscribeOnShowStart(const void* owner);
    virtual void SubscribeOnShowDone(const void* owner, std::function<void(IBaseScreen*)> handler);
    virtual void UnsubscribeOnShowDone(const void* owner);
    virtual void SubscribeOnHide(const void* owner, std::function<void(IBaseScreen*)> handler);
    virtual void UnsubscribeOnHide(const void* owner);

    virtual void DoHide(Callback complete) { hideScreen(std::move(complete)); }
    virtual void DoShow(Callback complete) { showScreen(std::move(complete), mBackFadeValue); }

    bool IsShown() const;

    // Back / Esc while this popup is on top: taps the popup's back button (see backButton) when
    // the player could tap it now. Nothing happens while the popup is closing, waits under
    // another one or has no such button. Returns whether Back was taken.
    bool PressBack();

protected:
    // The button Back stands for: the popup's own close or "no thanks" button, so Back runs
    // exactly what that tap runs. None (the default) means Back does nothing on this popup.
    virtual eng::Button* backButton() const { return nullptr; }

    void Awake() override;
    void OnDestroy() override;
    virtual void setScreenType() = 0;

    void showScreen(Callback completeCallback, float customFadeValue);
    void hideScreen(Callback completeCallback);
    void showPopup(Callback completeCallback);
    void hidePopup(Callback completeCallback);
    void scaleWindow(float scale, float duration, eng::Ease ease, Callback completeCallback);
    void HideLastActive(Callback complete);
    void ShowLastActive(Callback complete);

private:
    void openNow(Callback completeCallback, float customFadeValue);

    bool mClosing = false; // a hide has started and the screen has not opened again since
};
