/*
 * Owns a headless platform and an engine attached to it, and draws a frame only when one is
 * captured or saved.
 */
#include "engine/backend/headless/HeadlessSession.h"

#include "engine/Engine.h"
#include "engine/device/PlatformBinding.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"

namespace eng {

HeadlessSession::HeadlessSession(const HeadlessPlatform::Options& options)
    : mPlatform(std::make_unique<HeadlessPlatform>(options)), mEngine(std::make_unique<Engine>())
{
    PlatformBinding::Attach(*mEngine, *mPlatform, {}, [] { return false; });
}

HeadlessSession::~HeadlessSession()
{
    // The engine was attached to the platform, so it goes while the platform still exists.
    mEngine.reset();
    mPlatform.reset();
}

void HeadlessSession::RunFrames(int frames) { mEngine->RunFrames(frames); }

void HeadlessSession::Tap(float x, float y) { mPlatform->script().Tap(x, y); }

PixelBuffer HeadlessSession::Capture()
{
    // Another platform may have become current since the last call; this puts the session's own
    // device and screen size back before drawing.
    mPlatform->MakeCurrent();
    RenderPipeline::RenderFrame();
    return mPlatform->renderDevice().ReadFrame();
}

bool HeadlessSession::SaveScreenshot(const std::string& path)
{
    Capture();
    return mPlatform->renderDevice().SaveFramePng(path);
}

}  // namespace eng
