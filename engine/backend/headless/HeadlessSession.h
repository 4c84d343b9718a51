#pragma once

#include <memory>
#include <string>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/render/PixelBuffer.h"

namespace eng {

class Engine;

// A headless platform plugged into an engine, for tests and tools:
//   eng::HeadlessSession session;                 // 1080x1920, 1/60 s per frame
//   ... build objects ...
//   session.Tap(540, 960);                        // press this frame, release the next
//   session.RunFrames(3);
//   eng::PixelBuffer frame = session.Capture();   // draws the current state
//   session.SaveScreenshot("/tmp/shot.png");
// Frames are not drawn while running (nobody sees them); Capture draws one on demand.
class HeadlessSession {
public:
    explicit HeadlessSession(const HeadlessPlatform::Options& options = {});
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    HeadlessPlatform& platform() { return *mPlatform; }
    HeadlessInputScript& script() { return mPlatform->script(); }
    Engine& engine() { return *mEngine; }

    void RunFrames(int frames);
    // Schedules a press now and its release one frame later (positions in screen pixels, origin bottom-left).
    void Tap(float x, float y);
    // Draws the current state and returns it.
    PixelBuffer Capture();
    bool SaveScreenshot(const std::string& path);

private:
    std::unique_ptr<HeadlessPlatform> mPlatform;
    std::unique_ptr<Engine> mEngine;
};

}  // namespace eng
