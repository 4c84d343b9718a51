/*
 * Queues closures stamped with the frame at mCursor and replays them as frames are run. The
 * builder calls only append; nothing reaches Input or Application until RunFrame gets to that
 * frame.
 */
#include "engine/backend/headless/HeadlessInputScript.h"

#include <algorithm>

#include "engine/device/Application.h"
#include "engine/input/Input.h"

namespace eng {

HeadlessInputScript& HeadlessInputScript::Press(float x, float y)
{
    Add([=] { Input::FeedMouseDown(x, y, false); });
    return *this;
}

HeadlessInputScript& HeadlessInputScript::MoveTo(float x, float y)
{
    Add([=] { Input::FeedMouseMove(x, y); });
    return *this;
}

HeadlessInputScript& HeadlessInputScript::Release(float x, float y)
{
    Add([=] { Input::FeedMouseUp(x, y); });
    return *this;
}

HeadlessInputScript& HeadlessInputScript::Tap(float x, float y)
{
    // With the cursor at 5, the press lands on frame 5, the release on 6, and the cursor ends at
    // 7.
    Press(x, y);
    Wait(1);
    Release(x, y);
    return Wait(1);
}

HeadlessInputScript& HeadlessInputScript::Wheel(float x, float y, float notches)
{
    Add([=] { Input::FeedWheel(x, y, notches); });
    return *this;
}

HeadlessInputScript& HeadlessInputScript::Back()
{
    Add([] { Input::FeedBack(); });
    return *this;
}

HeadlessInputScript& HeadlessInputScript::Text(const std::string& utf8)
{
    Add([=] { Input::FeedText(utf8); });
    return *this;
}

HeadlessInputScript& HeadlessInputScript::Focus(bool focused)
{
    Add([=] {
        if (!focused) Input::FeedCancelAll();
        Application::SetFocused(focused);
    });
    return *this;
}

HeadlessInputScript& HeadlessInputScript::Wait(int frames)
{
    // A negative wait counts as zero, since a cursor moving back would break the frame order
    // RunFrame relies on.
    mCursor += std::max(0, frames);
    return *this;
}

HeadlessInputScript& HeadlessInputScript::Do(std::function<void()> action)
{
    Add(std::move(action));
    return *this;
}

void HeadlessInputScript::RunFrame(long long frame)
{
    // Steps were appended in cursor order, so they are already sorted by frame.
    while (mNext < mSteps.size() && mSteps[mNext].frame <= frame) {
        // The action may append steps and so reallocate mSteps; it is copied out and mNext moved
        // on before it runs.
        auto action = mSteps[mNext].action;
        ++mNext;
        action();
    }
    // Steps added from now on land on a frame still to come.
    mCursor = std::max(mCursor, frame + 1);
}

bool HeadlessInputScript::finished(long long frame) const
{
    // Ask with the number of the next frame: RunFrame(f) leaves the cursor at f + 1 or later, so
    // finished(f) is false right after it.
    return mNext >= mSteps.size() && frame >= mCursor;
}

}  // namespace eng
