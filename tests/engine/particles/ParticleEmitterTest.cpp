/*
 * Checks how many particles an emitter holds, who draws it and which pixels it leaves. The first
 * test calls Simulate by hand with steps of 1/60 s and needs no engine loop; the last captures a
 * frame through a headless session and reads single pixels back. There is no fixture, so each test
 * resets the static engine state itself at both ends.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/backend/headless/HeadlessSession.h"

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

TEST(ParticleEmitterTest, EmitsAtItsRateAndParticlesDieOfAge)
{
    StaticState::ResetAll();
    GameObject* go = GameObject::Create("Sparkle");
    go->transform()->SetPosition({100, 200, 0});
    auto* e = go->AddComponent<ParticleEmitter>();
    // AddComponent has already enabled the emitter, so the flag alone comes too late; Stop(true)
    // brings it to rest before the settings change.
    e->playOnEnable = false;
    e->Stop(true);
    e->emissionRate = 50;
    e->lifetime = {1.0f, 1.0f};
    e->speed = {0, 0};
    e->Play();
    // Half a second at 50 per second gives 25 particles, none old enough to die. One either way is
    // allowed for rounding in the accumulated time.
    for (int i = 0; i < 30; ++i) e->Simulate(1.0f / 60.0f);  // half a second
    EXPECT_NEAR(e->particleCount(), 25, 1);
    // Still near the emitter: speed zero.
    const Rect b = e->WorldBounds();
    EXPECT_TRUE(b.Contains({100, 200}));
    e->Stop();
    // 61 steps make about 1.017 s, just over the lifetime of 1 s, so even the youngest particle
    // has died.
    for (int i = 0; i < 61; ++i) e->Simulate(1.0f / 60.0f);
    EXPECT_EQ(e->particleCount(), 0);
    // A burst respects the cap.
    e->maxParticles = 10;
    // Emit works on a stopped emitter too: 25 are asked for and 10 fit.
    e->Emit(25);
    EXPECT_EQ(e->particleCount(), 10);
    // A one-shot emission stops by itself after its duration.
    e->Stop(true);
    e->loop = false;
    e->duration = 0.2f;
    e->Play();
    for (int i = 0; i < 30; ++i) e->Simulate(1.0f / 60.0f);
    EXPECT_FALSE(e->isPlaying());
    StaticState::ResetAll();
}

TEST(ParticleEmitterTest, InsideACanvasTheCanvasDrawsIt)
{
    StaticState::ResetAll();
    GameObject* world = GameObject::Create("World");
    auto* inWorld = world->AddComponent<ParticleEmitter>();
    RectTransform* canvas = GameObject::Create("Canvas")->AddComponent<RectTransform>();
    canvas->gameObject()->AddComponent<Canvas>();
    // What decides is a Canvas above the emitter: Confetti is created under one, World has none.
    GameObject* ui = GameObject::Create("Confetti", canvas->gameObject());
    auto* inUi = ui->AddComponent<ParticleEmitter>();
    EXPECT_FALSE(inWorld->drawnByCanvas());
    EXPECT_TRUE(inUi->drawnByCanvas());
    StaticState::ResetAll();
}

// A bright particle on a white wall: the dark copy behind it rims it, so it still reads.
TEST(ParticleEmitterTest, AShadowRimsEachParticleOnALightBackground)
{
    StaticState::ResetAll();
    HeadlessSession session;
    RectTransform* canvas = GameObject::Create("Canvas")->AddComponent<RectTransform>();
    canvas->gameObject()->AddComponent<CanvasScaler>();
    canvas->gameObject()->AddComponent<Canvas>();
    auto place = [&](const char* name, Vector2 pos, Vector2 size) {
        RectTransform* rt = GameObject::Create(name, canvas->gameObject())->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    };
    place("Wall", {540, 960}, {1080, 1920})->gameObject()->AddComponent<Image>()->color = Color::white();
    auto* e = place("Sparkle", {540, 960}, {10, 10})->gameObject()->AddComponent<ParticleEmitter>();
    e->playOnEnable = false;
    e->Stop(true);
    e->speed = {0, 0};
    e->lifetime = {10, 10};
    // Constant size, no spin and a single colour keep the expected pixels the same at whatever age
    // the particle is drawn.
    e->startSize = {100, 100};
    e->endSizeFactor = 1.0f;
    e->angularVelocity = {0, 0};
    e->startColor = e->endColor = Color(1, 1, 0, 1);
    e->shadowColor = Color(0, 0, 0, 1);
    e->shadowScale = 2.0f;
    e->Emit(1);

    const PixelBuffer frame = session.Capture();
    auto at = [&](int x, int y) {
        // y counts from the bottom, while the buffer's rows start at the top: with 1920 rows, y =
        // 960 reads row 959.
        const std::uint8_t* p = frame.At(x, frame.height - 1 - y);
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The square turns at random: within 50 px it is always the particle, from 71 to 100 px only the
    // shadow can be there, beyond 142 px nothing.
    EXPECT_EQ(at(540, 960), (std::array<int, 3>{255, 255, 0})) << "the particle itself";
    // The particle reaches 50 px to a side and 70.7 to a corner; the shadow, twice as large,
    // reaches 100 and 141.4. An offset of 85 lies between 70.7 and 100, so it hits shadow at any
    // angle, and 160 lies beyond 141.4.
    EXPECT_EQ(at(540 + 85, 960), (std::array<int, 3>{0, 0, 0})) << "its dark rim";
    EXPECT_EQ(at(540, 960 - 85), (std::array<int, 3>{0, 0, 0})) << "its dark rim below";
    EXPECT_EQ(at(540 + 160, 960), (std::array<int, 3>{255, 255, 255})) << "the wall";
    StaticState::ResetAll();
}
