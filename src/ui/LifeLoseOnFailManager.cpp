/*
 * Runs the life-loss flow as one coroutine: show the screen, take a life, wait for a choice, hide
 * the screen and report the result. The screen's callbacks only set flags or mPendingBtn, which
 * the coroutine checks once per frame.
 */
#include "ui/LifeLoseOnFailManager.h"

#include "core/GlobalGameData.h"
#include "ui/UIManager.h"

#include <memory>

void LifeLoseOnFailManager::StartLifeLose(LifeLoseOnFailManagerRequestTypes /*reqType*/,
                                          std::function<void(LifeLoseOnFailManagerResultTypes)> complete)
{
    StartTask(lifeLoseTask(std::move(complete)));
}

eng::Task LifeLoseOnFailManager::lifeLoseTask(std::function<void(LifeLoseOnFailManagerResultTypes)> complete)
{
    auto result = LifeLoseOnFailManagerResultTypes::BackToStartScreen;
    // Drops a tap left over from an earlier run.
    mPendingBtn.reset();

    // Shared ownership keeps the flag valid for the callback however long the screen holds on to
    // it.
    auto shown = std::make_shared<bool>(false);
    UIManager::LifeLoseScreenShow([shown] { *shown = true; },
                                  [this](LifeLoseScreenBtnTypes btn) { mPendingBtn = btn; });
    while (!*shown)
        co_await eng::NextFrame();

    GlobalGameData::DecreaseLifeCount();

    while (true) {
        while (!mPendingBtn)
            co_await eng::NextFrame();
        const LifeLoseScreenBtnTypes btn = *mPendingBtn;
        mPendingBtn.reset();
        if (btn == LifeLoseScreenBtnTypes::Close) {
            result = LifeLoseOnFailManagerResultTypes::BackToStartScreen;
            break;
        }
        // With 2 lives left, replay restarts the level; with 0 it opens the refill screen, and the
        // loop then waits for a new tap even if a life was bought.
        if (GlobalGameData::LifeCount() > 0) {
            result = LifeLoseOnFailManagerResultTypes::RestartLevel;
            break;
        }
        auto refillClosed = std::make_shared<bool>(false);
        UIManager::LifeRefillScreenShow(LifeRefillScreenPanelTypes::Lifes, [](LifeRefillScreenStates) {},
                                        [refillClosed] { *refillClosed = true; }, true, false);
        while (!*refillClosed)
            co_await eng::NextFrame();
        // taps that arrived while the refill screen covered this one do not count
        mPendingBtn.reset();
    }

    auto hidden = std::make_shared<bool>(false);
    UIManager::LifeLoseScreenHide([hidden] { *hidden = true; });
    while (!*hidden)
        co_await eng::NextFrame();
    // The result is reported only after the screen has finished hiding.
    if (complete)
        complete(result);
}
