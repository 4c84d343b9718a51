/*
 * Draws one frame through a DrawList on the current device: each camera's background and visible
 * renderers inside its viewport, then the overlay pass without a clip. The two counters are
 * rewritten by each frame and hold their old values when there is no device.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <vector>

#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace eng {

namespace {
std::function<void(DrawList&)> s_overlay;
int s_drawCalls = 0;
int s_renderers = 0;
}  // namespace

Color RenderPipeline::clearColor = Color::black();

void RenderPipeline::SetOverlayPass(std::function<void(DrawList&)> pass) { s_overlay = std::move(pass); }
int RenderPipeline::lastDrawCalls() { return s_drawCalls; }
int RenderPipeline::lastRenderersDrawn() { return s_renderers; }

void RenderPipeline::RenderFrame()
{
    RenderDevice* device = RenderDevice::Current();
    if (!device) return;
    Screen::SetSize(device->width(), device->height());
    device->BeginFrame(clearColor);
    DrawList list(*device);
    s_renderers = 0;

    std::vector<Renderer*> visible;
    for (Camera* camera : Camera::allCameras()) {
        const PixelRect clip = camera->pixelRectInt();
        if (clip.w <= 0 || clip.h <= 0) continue;
        list.SetClip(&clip);
        if (camera->clearFlags == CameraClearFlags::SolidColor) {
            const Color c = camera->backgroundColor;
            const float x0 = static_cast<float>(clip.x), y0 = static_cast<float>(clip.y);
            const float x1 = x0 + static_cast<float>(clip.w), y1 = y0 + static_cast<float>(clip.h);
            const Vertex quad[4] = {{x0, y0, c, 0, 0}, {x1, y0, c, 0, 0}, {x1, y1, c, 0, 0}, {x0, y1, c, 0, 0}};
            list.AddQuad(nullptr, TextureVariant::Normal, quad);
        }
        const Rect view = camera->worldView();
        visible.clear();
        for (Renderer* r : Renderer::all()) {
            if (!r->isActiveAndEnabled() || r->drawnByCanvas()) continue;
            // Masking with 31 keeps the shift within 32 bits: layer 33 tests bit 1.
            if ((camera->cullingMask & (1u << (r->layer & 31))) == 0) continue;
            if (!view.Overlaps(r->WorldBounds())) continue;
            visible.push_back(r);
        }
        // std::sort may leave equal elements in any order; DrawsBefore falls back on the serial,
        // which keeps ties in the same order from frame to frame.
        std::sort(visible.begin(), visible.end(), Renderer::DrawsBefore);
        for (const Renderer* r : visible) r->DrawWorld(list, *camera);
        // A renderer seen by two cameras counts twice.
        s_renderers += static_cast<int>(visible.size());
    }
    // Otherwise the overlay would be confined to the last drawn camera's viewport.
    list.SetClip(nullptr);
    if (s_overlay) s_overlay(list);
    list.Flush();
    // Read after the flush, once the overlay's draws have been handed over too.
    s_drawCalls = list.drawCalls();
}

}  // namespace eng
