#pragma once

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasElement.h"

namespace eng {

// A small particle system for sparkles and confetti. Particles live in world units (canvas units
// when the emitter sits in a UI canvas, which then draws it in its hierarchy place).
class ParticleEmitter : public Renderer, public CanvasElement {
public:
    ParticleEmitter() = default;
    ParticleEmitter(const ParticleEmitter& other);

    std::shared_ptr<Sprite> sprite;  // null draws small squares
    bool playOnEnable = true;
    bool loop = true;
    float duration = 1.0f;       // seconds of emission per loop
    float emissionRate = 20.0f;  // particles per second while playing
    int maxParticles = 200;
    Vector2 lifetime{0.6f, 1.2f};
    Vector2 speed{100.0f, 300.0f};
    Vector2 angle{0.0f, 360.0f};  // launch direction range, degrees, 0 = +x
    Vector2 gravity{0.0f, 0.0f};
    Vector2 startSize{16.0f, 24.0f};
    float endSizeFactor = 0.2f;
    Vector2 angularVelocity{-180.0f, 180.0f};
    Color startColor = Color::white();
    Color endColor = Color::white().WithAlpha(0.0f);
    // Several start colours (confetti): one is picked per particle when not empty.
    std::vector<Color> palette;
    // A dark copy of each particle drawn behind it, shadowScale times its size, so bright particles
    // read on light backgrounds too. Transparent (the default) draws none.
    Color shadowColor = Color(0, 0, 0, 0);
    float shadowScale = 1.4f;
    bool unscaledTime = false;
    Vector2 spawnArea{0.0f, 0.0f};  // half extents around the emitter

    void Play();
    void Stop(bool clear = false);
    void Emit(int count);
    bool isPlaying() const { return mPlaying; }
    int particleCount() const { return static_cast<int>(mParticles.size()); }
    void SetSeed(unsigned seed) { mRng.seed(seed); }
    // Advances the simulation; Update calls it with the frame's time.
    void Simulate(float dt);

    Rect WorldBounds() const override;
    void DrawWorld(DrawList& list, const Camera& camera) const override;
    bool drawnByCanvas() const override;
    void DrawInCanvas(DrawList& list, const CanvasDrawContext& context) const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Particle {
        Vector2 position, velocity;
        float age = 0, life = 1, size = 1, rotation = 0, spin = 0;
        Color color;
    };
    float Range(Vector2 r);
    template <typename Project>
    void DrawParticles(DrawList& list, Project&& toScreen, float alpha) const;

    std::vector<Particle> mParticles;
    std::minstd_rand mRng{12345u};
    bool mPlaying = false;
    float mClock = 0;
    float mEmitDebt = 0;
};

}  // namespace eng
