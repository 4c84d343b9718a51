#include <gtest/gtest.h>

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

TEST(ParticleEmitterTest, EmitsAtItsRateAndParticlesDieOfAge)
{
    StaticState::ResetAll();
    GameObject* go = GameObject::Create("Sparkle");
    go->transform()->SetPosition({100, 200, 0});
    auto* e = go->AddComponent<ParticleEmitter>();
    e->playOnEnable = false;
    e->Stop(true);
    e->emissionRate = 50;
    e->lifetime = {1.0f, 1.0f};
    e->speed = {0, 0};
    e->Play();
    for (int i = 0; i < 30; ++i) e->Simulate(1.0f / 60.0f);  // half a second
    EXPECT_NEAR(e->particleCount(), 25, 1);
    // Still near the emitter: speed zero.
    const Rect b = e->WorldBounds();
    EXPECT_TRUE(b.Contains({100, 200}));
    e->Stop();
    for (int i = 0; i < 61; ++i) e->Simulate(1.0f / 60.0f);
    EXPECT_EQ(e->particleCount(), 0);
    // A burst respects the cap.
    e->maxParticles = 10;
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
    GameObject* ui = GameObject::Create("Confetti", canvas->gameObject());
    auto* inUi = ui->AddComponent<ParticleEmitter>();
    EXPECT_FALSE(inWorld->drawnByCanvas());
    EXPECT_TRUE(inUi->drawnByCanvas());
    StaticState::ResetAll();
}
