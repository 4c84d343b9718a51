/*
 * Runs the busy screen as two tasks, one to show and one to hide. Show opens the screen at once
 * and leaves the indicator to showTask, while Hide lets the indicator animate out before the
 * screen closes. Each stops the running tasks first, so a pending delay cannot bring the indicator
 * up during a hide.
 */
#include "ui/PreloaderScreen.h"

#include "ui/CirclePreloader.h"

#include "engine/objects/GameObject.h"
#include "engine/tasks/Completion.h"

PreloaderScreen::PreloaderScreen(const PreloaderScreen& other)
    : BaseScreen(other), indicatorShowShowDelay(other.indicatorShowShowDelay), preloader(other.preloader)
{
}

void PreloaderScreen::Show(float delay, float hideAfterSecs)
{
    setScreenType();
    indicatorShowShowDelay = delay;
    mHideAfterSec = hideAfterSecs;
    if (preloader)
        preloader->gameObject()->SetActive(false);
    showScreen(nullptr, mBackFadeValue);
    StopAllTasks();
    StartTask(showTask());
}

eng::Task PreloaderScreen::showTask()
{
    if (indicatorShowShowDelay > 0.0f)
        co_await eng::WaitSeconds(indicatorShowShowDelay);
    if (preloader)
        preloader->ShowAnimate();
    if (mHideAfterSec > -1.0f) {
        co_await eng::WaitSeconds(mHideAfterSec);
        // Hide stops this very task, so it has to stay the last step.
        Hide(nullptr);
    }
}

void PreloaderScreen::Hide(std::function<void()> complete)
{
    if (!gameObject()->activeSelf()) {
        if (complete)
            complete();
        return;
    }
    StopAllTasks();
    StartTask(hideTask(std::move(complete)));
}

eng::Task PreloaderScreen::hideTask(std::function<void()> complete)
{
    CirclePreloader* indicator = preloader.Get();
    // If the delay has not run out, the indicator is still inactive and the screen closes without
    // waiting.
    if (indicator && indicator->gameObject()->activeInHierarchy()) {
        eng::Completion<> hidden;
        indicator->HideAnimate(hidden.Callback());
        co_await hidden;
    }
    hideScreen(std::move(complete));
}
