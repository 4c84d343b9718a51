/*
 * Runs the life-loss flow as one task that turns button taps into a result. The screen's button
 * callback just stores the tap in mPendingBtn, and the task checks it every frame. The result is
 * passed on after the screen has hidden.
 */
#include "ui/LifeLoseOnFailManager.h"

#include "core/GlobalGameData.h"
#include "ui/UIManager.h"

#include "engine/tasks/Completion.h"

void LifeLoseOnFailManager::StartLifeLose(LifeLoseOnFailManagerRequestTypes /*reqType*/,
                                          std::function<void(LifeLoseOnFailManagerResultTypes)> complete)
{
    StartTask(lifeLoseTask(std::move(complete)));
}

eng::Task LifeLoseOnFailManager::lifeLoseTask(std::function<void(LifeLoseOnFailManagerResultTypes)> complete)
{
    auto result = LifeLoseOnFailManagerResultTypes::BackToStartScreen;
    // A tap left from an earlier run would otherwise answer for the player.
    mPendingBtn.reset();

    eng::Completion<> shown;
    UIManager::LifeLoseScreenShow(shown.Callback(),
                                  [this](LifeLoseScreenBtnTypes btn) { mPendingBtn = btn; });
    co_await shown;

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
        // Checked at each tap after the life was taken. With none left the refill screen opens,
        // and after buying one the player taps again to restart.
        if (GlobalGameData::LifeCount() > 0) {
            result = LifeLoseOnFailManagerResultTypes::RestartLevel;
            break;
        }
        eng::Completion<> refillClosed;
        UIManager::LifeRefillScreenShow(LifeRefillScreenPanelTypes::Lifes, [](LifeRefillScreenStates) {},
                                        refillClosed.Callback(), true, false);
        co_await refillClosed;
        // taps that arrived while the refill screen covered this one do not count
        mPendingBtn.reset();
    }

    eng::Completion<> hidden;
    UIManager::LifeLoseScreenHide(hidden.Callback());
    co_await hidden;
    if (complete)
        complete(result);
}
