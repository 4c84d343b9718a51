// Frame cost of the headless software renderer, the floor it is held against (the same pixels
// as plain SSE2 alpha blends) and the cost of one tap's dispatch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/BlendSse2.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/input/PointerHandlers.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/objects/World.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;

namespace {

// With `alpha` set the picture is an opaque disc on a clear ground with a hard edge; without it
// every pixel is opaque.
std::shared_ptr<Texture> Gradient(int w, int h, bool alpha)
{
    PixelBuffer px(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = px.At(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = 128;
            // Measured from the pixel's centre, as a fraction of each side, so 0.25 is the square
            // of a radius of half the picture. At 180x180 the corner pixel gives about 0.49 and is
            // clear.
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            p[3] = !alpha ? 255 : (dx * dx + dy * dy < 0.25f ? 255 : 0);
        }
    return Texture::FromPixels(std::move(px), "bench");
}

// The points go once round the origin at 0.4 to 1.0 times `radius`. The distance stays above zero
// and the angle only grows, so the outline does not cross itself. `seed` shifts the three bulges,
// giving each item another shape.
std::vector<Vector2> Blob(int vertices, float radius, int seed)
{
    std::vector<Vector2> out;
    for (int i = 0; i < vertices; ++i) {
        const float a = 6.2831853f * i / vertices;
        const float r = radius * (0.7f + 0.3f * std::sin(a * 3 + seed));
        out.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return out;
}

// The level picture with 80 items in the upper part of the screen, and a HUD of 60 elements
// (20 of them text labels) over it.
void BuildScene(bool withColliders)
{
    GameObject* camGo = GameObject::Create("Gameplay Camera");
    auto* cam = camGo->AddComponent<Camera>();
    // Half of the background's 1536 rows, with the camera placed at the picture's centre, 1024,
    // 768.
    cam->orthographicSize = 768;
    cam->rect = Rect(0, 0.2f, 1, 0.8f);
    camGo->transform()->SetPosition({1024, 768, -10});
    // BM_HitTest reads this camera back from the dispatcher to turn its world point into a screen
    // point.
    PointerDispatcher::SetWorldCamera(cam);

    GameObject* bg = GameObject::Create("Background");
    bg->transform()->SetPosition({1024, 768, 0});
    bg->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(Gradient(2048, 1536, false));

    // One texture serves all 80 items, while each item gets a Sprite of its own.
    const auto itemTexture = Gradient(180, 180, true);
    for (int i = 0; i < 80; ++i) {
        GameObject* item = GameObject::Create("Item" + std::to_string(i));
        // Ten columns by eight rows, with centres from 100, 100 to 1810, 1290, inside the
        // 2048x1536 background.
        const int column = i % 10, row = i / 10;
        item->transform()->SetPosition({100.0f + column * 190.0f, 100.0f + row * 170.0f, 0});
        // Every third item stays upright and the rest turn by 17 degrees times their index, so the
        // frame mixes straight and rotated drawing.
        item->transform()->SetLocalEulerAngles({0, 0, i % 3 == 0 ? 0.0f : 17.0f * i});
        // The wanted size, 60 to 179, which the 180-pixel texture is scaled to. Item 4 gets 60 +
        // 148 % 120 = 88, a scale of about 0.49. Every fifth item has a negative x scale and is
        // mirrored.
        const float s = 60.0f + (i * 37 % 120);
        item->transform()->SetLocalScale({(i % 5 == 0 ? -1.0f : 1.0f) * s / 180.0f, s / 180.0f, 1});
        auto* r = item->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Create(itemTexture);
        r->sortingOrder = i % 4;
        // Outlines have 12 to 40 corners; item 4 has 12 + 28 = 40. Only the tap benchmark asks for
        // them, so the frame benchmarks carry no colliders.
        if (withColliders) item->AddComponent<PolygonCollider2D>()->SetPaths({Blob(12 + (i * 7) % 29, 85, i)});
    }

    RectTransform* hud = GameObject::Create("HUD")->AddComponent<RectTransform>();
    hud->gameObject()->AddComponent<CanvasScaler>();
    hud->gameObject()->AddComponent<Canvas>();
    const auto panel = Sprite::Create(Gradient(96, 96, false), {0.5f, 0.5f}, Vector4(30, 30, 30, 30));
    for (int i = 0; i < 40; ++i) {
        RectTransform* rt = GameObject::Create("Image", hud->gameObject())->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({160, 120});
        // Six columns and seven rows, the last one partly filled. Rows are 50 apart but the images
        // are 120 high, so they overlap and the same pixels are blended several times.
        const int column = i % 6, row = i / 6;
        rt->SetAnchoredPosition({90.0f + column * 180.0f, 80.0f + row * 50.0f});
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->sprite = panel;
        // Sliced and simple images alternate, then every seventh becomes a filled one whatever it
        // was: 6 filled, 17 sliced and 17 simple.
        img->type = i % 2 == 0 ? Image::Type::Sliced : Image::Type::Simple;
        if (i % 7 == 0) {
            img->type = Image::Type::Filled;
            img->fillAmount = 0.6f;
        }
    }
    for (int i = 0; i < 20; ++i) {
        RectTransform* rt = GameObject::Create("Text", hud->gameObject())->AddComponent<RectTransform>();
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta({500, 60});
        const int column = i % 2, row = i / 2;
        rt->SetAnchoredPosition({280.0f + column * 520.0f, -60.0f - row * 40.0f});
        auto* label = rt->gameObject()->AddComponent<TextLabel>();
        // The index makes each label's text different, so no two labels share the same string.
        label->SetText("Label " + std::to_string(i) + ": 00:42 coins 1234");
        label->fontSize = 36;
    }
}

// Counts the presses delivered to its object. BM_HitTest puts one on each item and adds the counts
// up at the end.
class Receiver : public Component, public IPointerDownHandler {
public:
    void OnPointerDown(const PointerEventData&) override { ++presses; }
    int presses = 0;
};

}  // namespace

static void BM_RenderFrame(benchmark::State& state)
{
    // Clears what an earlier benchmark left in the static state. The inner block then keeps the
    // platform alive until the closing ResetAll has run, so the scene is torn down before the
    // platform is.
    StaticState::ResetAll();
    {
        HeadlessPlatform platform;
        BuildScene(false);
        RenderPipeline::RenderFrame();  // first frame renders the texts and uploads the textures
        for (auto _ : state) {
            RenderPipeline::RenderFrame();
            benchmark::ClobberMemory();
        }
        // Both counters describe the last frame drawn and have to be read before the reset below.
        state.counters["draw_calls"] = RenderPipeline::lastDrawCalls();
        state.counters["sprites"] = RenderPipeline::lastRenderersDrawn();
        StaticState::ResetAll();
    }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The floor of BM_RenderFrame: each layer the same frame draws (the clear, each sprite, image and
// text, counted by the device in covered pixels) as one SSE2 alpha blend of that many pixels into
// a frame-sized buffer.
static void BM_BlendFloor(benchmark::State& state)
{
    StaticState::ResetAll();
    std::vector<std::int64_t> layers;
    int width = 0, height = 0;
    {
        HeadlessPlatform platform;
        BuildScene(false);
        RenderPipeline::RenderFrame();
        // The second frame is the one wanted: the first also prepares texts and textures, which
        // BM_RenderFrame leaves out of its timing too.
        RenderPipeline::RenderFrame();
        auto& device = static_cast<SdlRenderDevice&>(platform.renderDevice());
        // Copied into a local, as the device is gone once this block ends and the timed loop runs
        // after it.
        layers = device.layerPixels();
        width = device.width();
        height = device.height();
        StaticState::ResetAll();
    }
    const std::int64_t framePixels = static_cast<std::int64_t>(width) * height;
    std::vector<std::uint8_t> src(static_cast<size_t>(framePixels) * 4), dst(src.size(), 40);
    // Varied bytes give varied alpha values as well as colours.
    for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    std::int64_t total = 0;
    for (std::int64_t n : layers) total += n;
    for (auto _ : state) {
        for (std::int64_t n : layers) {
            // a layer starts at the top of the frame; one larger than the frame wraps round
            for (std::int64_t done = 0; done < n;) {
                // A layer of 2.5 frames is blended as runs of 1, 1 and 0.5 frames, so the buffers
                // never need to be larger than one frame.
                const std::int64_t run = std::min(n - done, framePixels);
                bench::BlendSse2(src.data(), dst.data(), run);
                done += run;
            }
        }
        benchmark::ClobberMemory();
    }
    state.counters["layers"] = static_cast<double>(layers.size());
    state.counters["Mpixels"] = static_cast<double>(total) / 1e6;
}
BENCHMARK(BM_BlendFloor)->Unit(benchmark::kMillisecond);

static void BM_HitTest(benchmark::State& state)
{
    StaticState::ResetAll();
    {
        HeadlessPlatform platform;
        BuildScene(true);
        std::vector<Receiver*> receivers;
        // Relies on BuildScene(true): without colliders the list would be empty and no press would
        // be counted.
        for (PolygonCollider2D* c : World::FindObjectsOfType<PolygonCollider2D>())
            receivers.push_back(c->gameObject()->AddComponent<Receiver>());
        // A point inside the lower half of the view, over items, not over the HUD.
        Camera* cam = PointerDispatcher::worldCamera();
        // The centre of item 24, in column 4 and row 2: 100 + 4 * 190 = 860 and 100 + 2 * 170 =
        // 440.
        const Vector3 p = cam->WorldToScreenPoint({860, 440, 0});
        for (auto _ : state) {
            // Only the press is timed: fed, taken into a frame, then dispatched. The release goes
            // through the same steps with the clock stopped, so that the next iteration starts
            // with the button up.
            Input::FeedMouseDown(p.x, p.y, false);
            Input::BeginFrame();
            PointerDispatcher::Dispatch();
            state.PauseTiming();
            Input::FeedMouseUp(p.x, p.y);
            Input::BeginFrame();
            PointerDispatcher::Dispatch();
            Input::BeginFrame();
            state.ResumeTiming();
        }
        int presses = 0;
        for (Receiver* r : receivers) presses += r->presses;
        // Divided by the iterations, so 1 means each tap reached one receiver on average, and 0
        // that the loop timed taps which hit nothing.
        state.counters["hits"] = benchmark::Counter(presses, benchmark::Counter::kAvgIterations);
        // Comes after the sum, because the receivers are plain pointers to components of the scene
        // this clears.
        StaticState::ResetAll();
    }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);
