/*
 * Draws a frame in two steps: Record turns the cameras, their renderers and the overlay into a
 * FrameRecord, then Draw compares it with the record of the frame on screen and sends the device
 * nothing, the changed rectangles or the whole frame. RenderFrame and RenderChanged differ only in
 * whether that comparison may save work. Both use the same file-level state without locks, so
 * calls must come one at a time.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <vector>

#include "engine/core/StaticState.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace eng {

namespace {
std::function<void(DrawList&)> s_overlay;
int s_drawCalls = 0;
int s_renderers = 0;
long long s_framesDrawn = 0;
int s_partialRects = 0;
bool s_partialEnabled = true;

// The frame on screen and the one just recorded; swapped after each draw so their buffers are
// reused frame after frame.
FrameRecord s_shown;
FrameRecord s_next;
bool s_shownValid = false;
const RenderDevice* s_shownDevice = nullptr;
std::uint64_t s_shownGeneration = 0;
std::vector<Renderer*> s_visible;
std::vector<PixelRect> s_rects;

void Record(RenderDevice& device, FrameRecord& record)
{
    Screen::SetSize(device.width(), device.height());
    record.Reset(device.width(), device.height(), RenderPipeline::clearColor);
    DrawList list(device, record);
    s_renderers = 0;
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
        s_visible.clear();
        for (Renderer* r : Renderer::all()) {
            if (!r->isActiveAndEnabled() || r->drawnByCanvas()) continue;
            // Masking the layer keeps the shift within 0 to 31, so layer 33 tests the same bit as
            // layer 1.
            if ((camera->cullingMask & (1u << (r->layer & 31))) == 0) continue;
            if (!view.Overlaps(r->WorldBounds())) continue;
            s_visible.push_back(r);
        }
        std::sort(s_visible.begin(), s_visible.end(), Renderer::DrawsBefore);
        for (const Renderer* r : s_visible) r->DrawWorld(list, *camera);
        // Summed over the cameras: a renderer seen by two of them counts twice.
        s_renderers += static_cast<int>(s_visible.size());
    }
    // Lifts the last camera's clip, so the overlay can draw over the whole output.
    list.SetClip(nullptr);
    if (s_overlay) s_overlay(list);
    list.Flush();
    // Done as part of recording, so both frames that Draw compares have been through it.
    record.DropCoveredFills();
    s_drawCalls = list.drawCalls();
}

bool Draw(bool force)
{
    RenderDevice* device = RenderDevice::Current();
    if (!device) return false;
    Record(*device, s_next);
    const bool sameDevice = s_shownValid && s_shownDevice == device &&
                            s_shownGeneration == RenderDevice::currentGeneration();
    // Returning before the swap keeps s_shown as the frame on screen, and s_next is simply
    // recorded over next time. Record has already updated the draw call and renderer figures by
    // then.
    if (!force && sameDevice && s_next.SameAs(s_shown)) return false;
    // ChangedRects stands last because it fills s_rects for the branch below; when it returns
    // false the frame is drawn whole.
    if (!force && sameDevice && s_partialEnabled && device->keepsLastFrame() && s_next.ChangedRects(s_shown, s_rects, device->clipsExactly())) {
        device->BeginFrameInside(s_rects, s_next.clearColor());
        // A batch that reaches into two rectangles is replayed once for each.
        for (const PixelRect& r : s_rects) s_next.ReplayInside(*device, r);
        s_partialRects = static_cast<int>(s_rects.size());
    } else {
        s_partialRects = 0;
        device->BeginFrame(s_next.clearColor());
        s_next.Replay(*device);
    }
    std::swap(s_shown, s_next);
    s_shownValid = true;
    s_shownDevice = device;
    s_shownGeneration = RenderDevice::currentGeneration();
    ++s_framesDrawn;
    return true;
}

// Clearing s_shownValid makes the next draw a whole one; the overlay pass, the clear colour and
// the frame count are kept.
const bool s_registered = StaticState::Register([] {
    s_shownValid = false;
    s_shownDevice = nullptr;
    s_partialEnabled = true;
});

}  // namespace

Color RenderPipeline::clearColor = Color::black();

void RenderPipeline::SetOverlayPass(std::function<void(DrawList&)> pass) { s_overlay = std::move(pass); }
int RenderPipeline::lastDrawCalls() { return s_drawCalls; }
int RenderPipeline::lastRenderersDrawn() { return s_renderers; }
long long RenderPipeline::framesDrawn() { return s_framesDrawn; }
int RenderPipeline::lastPartialRects() { return s_partialRects; }
const FrameRecord& RenderPipeline::shownFrame() { return s_shown; }
void RenderPipeline::SetPartialRedrawEnabled(bool enabled) { s_partialEnabled = enabled; }
void RenderPipeline::ForgetShownFrame() { s_shownValid = false; }

void RenderPipeline::RenderFrame() { Draw(true); }

bool RenderPipeline::RenderChanged() { return Draw(false); }

}  // namespace eng
