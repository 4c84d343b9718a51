/*
 * Connects a platform to the engine by installing the input, wait, pointer and render hooks and
 * forwarding focus changes. The hooks capture plain pointers to both objects, so each must outlive
 * the calls made through them.
 */
#include "engine/device/PlatformBinding.h"

#include "engine/Engine.h"
#include "engine/device/Application.h"
#include "engine/device/Platform.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/render/RenderPipeline.h"

namespace eng {

void PlatformBinding::Attach(Engine& engine, Platform& platform, std::function<void()> afterRender,
                             std::function<bool()> shouldRender, std::function<bool()> mustRender)
{
    Platform::SetCurrent(&platform);
    Engine* e = &engine;
    Platform* p = &platform;
    engine.SetInputHook([e, p] {
        // Events are pumped before Input::BeginFrame, which builds this frame's touches from what
        // was fed; the other way round, input would arrive a frame late.
        if (!p->PumpEvents() || Application::quitRequested()) e->Quit();
        Input::BeginFrame();
    });
    engine.SetWaitHook([p](double seconds) { p->WaitForEvent(seconds); });
    engine.SetPointerDispatchHook([] { PointerDispatcher::Dispatch(); });
    engine.SetRenderHook([e, p, after = std::move(afterRender), should = std::move(shouldRender),
                          must = std::move(mustRender)] {
        // Cleared first, so that each early return below leaves the frame reported as unchanged.
        e->SetFrameChanged(false);
        if (should && !should()) return;
        if (must && must()) {
            RenderPipeline::RenderFrame();
        } else {
            // A hidden window or page shows nothing; once shown again it asks for a whole frame.
            if (!p->visible()) return;
            if (!RenderPipeline::RenderChanged()) return;
        }
        e->SetFrameChanged(true);
        if (after) after();
        p->Present();
    });
    Application::OnFocusChanged().Add(e, [e](bool focused) {
        // The pointer is compared before it is used, so a focus change is ignored while another
        // engine, or none, is current.
        if (Engine::Current() == e) e->SetApplicationFocus(focused);
    });
}

}  // namespace eng
