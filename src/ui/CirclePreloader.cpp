/*
 * Fades a group of cells in, loops them on and off from a task, and fades them out again.
 * ShowAnimate activates the object before starting the task; HideAnimate stops that task before
 * its own fade, which ends by deactivating the object. Both fades share mSeq, so starting one
 * drops the other.
 */
#include "ui/CirclePreloader.h"

#include "engine/objects/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

// The tween and the task handle are left out, so a copy does not share the original's running
// animation.
CirclePreloader::CirclePreloader(const CirclePreloader& other)
    : eng::Component(other), cg(other.cg), activeCells(other.activeCells)
{
}

eng::Tween CirclePreloader::fadeTo(float alpha, float duration)
{
    eng::Ref<eng::CanvasGroup> group = cg;
    return eng::Tweens::To([group] { return group ? group->alpha : 0.0f; },
                           [group](float v) {
                               if (group)
                                   group->alpha = v;
                           },
                           alpha, duration)
        .SetEase(eng::Ease::Linear)
        .SetLink(this);
}

void CirclePreloader::ShowAnimate()
{
    gameObject()->SetActive(true);
    mAnimTask = StartTask(animate());
}

eng::Task CirclePreloader::animate()
{
    mSeq.Kill();
    if (cg)
        cg->alpha = 0.0f;
    for (auto& cell : activeCells)
        if (cell)
            cell->SetActive(false);
    mSeq = fadeTo(1.0f, 0.2f);
    while (mSeq.IsActive())
        co_await eng::NextFrame();
    co_await eng::WaitSeconds(0.1f);
    while (true) {
        for (auto& cell : activeCells) {
            if (cell)
                cell->SetActive(true);
            co_await eng::WaitSeconds(0.1f);
        }
        for (auto& cell : activeCells) {
            if (cell)
                cell->SetActive(false);
            co_await eng::WaitSeconds(0.1f);
        }
        // With no cells neither loop above suspends, so this wait is what keeps the endless loop
        // from blocking the frame.
        if (activeCells.empty())
            co_await eng::NextFrame();
    }
}

void CirclePreloader::HideAnimate(std::function<void()> complete)
{
    StopTask(mAnimTask);
    mSeq.Kill();
    mSeq = fadeTo(0.0f, 0.2f).OnComplete([this, complete = std::move(complete)] {
        // Copied to the stack first: SetActive(false) leads to OnDisable, which kills the tween
        // that holds this lambda and its capture.
        auto done = complete;
        gameObject()->SetActive(false);
        if (done)
            done();
    });
}

void CirclePreloader::OnDisable()
{
    mSeq.Kill();
}

void CirclePreloader::OnDestroy()
{
    mSeq.Kill();
}
