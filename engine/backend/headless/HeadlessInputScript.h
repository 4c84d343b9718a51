#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

// Timed input for headless runs: steps are appended at a cursor that Wait() moves forward, and
// each step is fed to Input at the start of its frame. Positions are screen pixels, origin
// bottom-left.
//   script.Tap(540, 960).Wait(30).Press(100, 100).Wait(1).MoveTo(300, 100).Wait(1).Release(300, 100);
class HeadlessInputScript {
public:
    HeadlessInputScript& Press(float x, float y);
    HeadlessInputScript& MoveTo(float x, float y);
    HeadlessInputScript& Release(float x, float y);
    // Press now, release one frame later; the cursor moves past both.
    HeadlessInputScript& Tap(float x, float y);
    HeadlessInputScript& Wheel(float x, float y, float notches);
    HeadlessInputScript& Back();
    HeadlessInputScript& Text(const std::string& utf8);
    HeadlessInputScript& Focus(bool focused);
    HeadlessInputScript& Wait(int frames);
    HeadlessInputScript& Do(std::function<void()> action);

    // Feeds the steps due at this frame (counted from the script's start).
    void RunFrame(long long frame);
    bool finished(long long frame) const;

private:
    struct Step {
        long long frame;
        std::function<void()> action;
    };
    void Add(std::function<void()> action) { mSteps.push_back({mCursor, std::move(action)}); }

    std::vector<Step> mSteps;
    size_t mNext = 0;
    long long mCursor = 0;
};

}  // namespace eng
