/*
 * Connects a platform to the engine through hooks and a focus listener. These keep plain pointers
 * to both, so the engine and platform must outlive the hooks.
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
                             std::function<bool()> shouldRender)
{
    Platform::SetCurrent(&platform);
    Engine* e = &engine;
    Platform* p = &platform;
    engine.SetInputHook([e, p] {
        // Pumping comes first, even when a quit is already requested, so events it feeds are
        // applied by BeginFrame in this same frame.
        if (!p->PumpEvents() || Application::quitRequested()) e->Quit();
        Input::BeginFrame();
    });
    engine.SetPointerDispatchHook([] { PointerDispatcher::Dispatch(); });
    engine.SetRenderHook([p, after = std::move(afterRender), should = std::move(shouldRender)] {
        if (should && !should()) return;
        RenderPipeline::RenderFrame();
        if (after) after();
        p->Present();
    });
    Application::OnFocusChanged().Add(e, [e](bool focused) {
        // Ignores focus changes while another engine is current.
        if (Engine::Current() == e) e->SetApplicationFocus(focused);
    });
}

}  // namespace eng
