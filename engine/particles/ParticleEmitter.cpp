/*
 * Simulates short-lived sprites and draws them as textured quads. Update passes the frame's time
 * to Simulate, which moves the particles, drops the expired ones and turns elapsed time into calls
 * to Emit. Emit draws starting values from the configured ranges with mRng, so the same seed,
 * settings and calls repeat the same particles. DrawWorld and DrawInCanvas share DrawParticles and
 * differ in how they map a point to the screen and in the alpha they pass.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace eng {

// Copies the settings and leaves particles, clock, play state and random generator at their
// defaults, so a copy starts empty and with the default seed. A new setting must be added to this
// list, or copies silently get its default.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& o)
    : Renderer(o),
      CanvasElement(o),
      sprite(o.sprite),
      playOnEnable(o.playOnEnable),
      loop(o.loop),
      duration(o.duration),
      emissionRate(o.emissionRate),
      maxParticles(o.maxParticles),
      lifetime(o.lifetime),
      speed(o.speed),
      angle(o.angle),
      gravity(o.gravity),
      startSize(o.startSize),
      endSizeFactor(o.endSizeFactor),
      angularVelocity(o.angularVelocity),
      startColor(o.startColor),
      endColor(o.endColor),
      palette(o.palette),
      shadowColor(o.shadowColor),
      shadowScale(o.shadowScale),
      unscaledTime(o.unscaledTime),
      spawnArea(o.spawnArea)
{
}

float ParticleEmitter::Range(Vector2 r)
{
    // Scaling a 0 to 1 draw also works when r.x is greater than r.y, which the distribution would
    // not accept as its own bounds.
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    return r.x + (r.y - r.x) * d(mRng);
}

void ParticleEmitter::Play()
{
    mPlaying = true;
    // Restarting drops any fraction of a particle still owed, but particles already out stay.
    mClock = 0;
    mEmitDebt = 0;
}

void ParticleEmitter::Stop(bool clear)
{
    // Without clear, the remaining particles live out their time, because Simulate moves them
    // before it checks mPlaying.
    mPlaying = false;
    if (clear) mParticles.clear();
}

void ParticleEmitter::Emit(int count)
{
    // Positions are stored in absolute units, so particles already out do not follow the emitter
    // when it moves.
    const Vector3 origin = transform()->position();
    // Particles beyond maxParticles are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(mParticles.size()) < maxParticles; ++i) {
        Particle p;
        p.position = {origin.x + Range({-spawnArea.x, spawnArea.x}), origin.y + Range({-spawnArea.y, spawnArea.y})};
        const float a = Range(angle) * Mathf::Deg2Rad;
        const float v = Range(speed);
        p.velocity = {std::cos(a) * v, std::sin(a) * v};
        // The floor keeps the division by p.life in DrawParticles valid.
        p.life = std::max(0.01f, Range(lifetime));
        p.size = Range(startSize);
        p.rotation = Range({0.0f, 360.0f});
        p.spin = Range(angularVelocity);
        if (!palette.empty()) {
            std::uniform_int_distribution<size_t> pick(0, palette.size() - 1);
            p.color = palette[pick(mRng)];
        } else {
            p.color = startColor;
        }
        mParticles.push_back(p);
    }
}

void ParticleEmitter::Simulate(float dt)
{
    if (dt <= 0) return;
    for (Particle& p : mParticles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Removing expired particles before Emit frees their places under maxParticles within the same
    // step.
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.life; });
    if (!mPlaying) return;
    mClock += dt;
    // The step that passes the duration emits nothing; with loop set, the duration is not
    // consulted.
    if (!loop && mClock > duration) {
        mPlaying = false;
        return;
    }
    mEmitDebt += emissionRate * dt;
    // The fraction carries over to later steps. At 20 per second and steps of 0.016 s the debt
    // grows by 0.32, so the fourth step reaches 1.28, emits one particle and keeps 0.28.
    const int n = static_cast<int>(mEmitDebt);
    mEmitDebt -= static_cast<float>(n);
    Emit(n);
}

void ParticleEmitter::OnEnable()
{
    Renderer::OnEnable();
    if (playOnEnable) Play();
}

void ParticleEmitter::Update() { Simulate(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

Rect ParticleEmitter::WorldBounds() const
{
    if (mParticles.empty()) return Rect();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Particle& p : mParticles) {
        // A square reaches about 0.71 of its side from its centre when rotated, so padding by the
        // full starting size covers any angle as long as the particle does not grow.
        x0 = std::min(x0, p.position.x - p.size);
        y0 = std::min(y0, p.position.y - p.size);
        x1 = std::max(x1, p.position.x + p.size);
        y1 = std::max(y1, p.position.y + p.size);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool ParticleEmitter::drawnByCanvas() const { return GetComponentInParent<Canvas>() != nullptr; }

template <typename Project>
void ParticleEmitter::DrawParticles(DrawList& list, Project&& toScreen, float alpha) const
{
    const Texture* tex = sprite && sprite->texture() ? sprite->texture().get() : Texture::White().get();
    Vector2 uv0{0, 0}, uv1{1, 1};
    if (sprite) {
        uv0 = sprite->UvAt(0, 1);
        uv1 = sprite->UvAt(1, 0);
    }
    for (const Particle& p : mParticles) {
        const float t = Mathf::Clamp01(p.age / p.life);
        const float size = p.size * Mathf::Lerp(1.0f, endSizeFactor, t);
        Color c = Color::Lerp(p.color, endColor * Color(1, 1, 1, 1), t);
        // Palette particles keep their own hue and fade only in alpha, instead of blending towards
        // endColor.
        if (!palette.empty()) c = Color(p.color.r, p.color.g, p.color.b, Mathf::Lerp(p.color.a, endColor.a, t));
        c.a *= alpha;
        const float a = p.rotation * Mathf::Deg2Rad;
        const float us[4] = {uv0.x, uv1.x, uv1.x, uv0.x};
        const float vs[4] = {uv1.y, uv1.y, uv0.y, uv0.y};
        auto quad = [&](float quadSize, Color colour) {
            const float cs = std::cos(a) * quadSize * 0.5f, sn = std::sin(a) * quadSize * 0.5f;
            // At rotation 0, sn is 0 and cs is half the size, which gives bottom-left,
            // bottom-right, top-right, top-left, the order AddQuad expects.
            const Vector2 corners[4] = {{-cs + sn, -sn - cs}, {cs + sn, sn - cs}, {cs - sn, sn + cs}, {-cs - sn, -sn + cs}};
            Vertex q[4];
            for (int i = 0; i < 4; ++i) {
                const Vector2 s = toScreen(p.position + corners[i]);
                q[i] = Vertex{s.x, s.y, colour, us[i], vs[i]};
            }
            list.AddQuad(tex, TextureVariant::Normal, q);
        };
        // The shadow goes in first so that it lies behind its particle, and c.a makes it fade
        // along with it.
        if (shadowColor.a > 0.0f) quad(size * shadowScale, shadowColor.WithAlpha(shadowColor.a * c.a));
        quad(size, c);
    }
}

void ParticleEmitter::DrawWorld(DrawList& list, const Camera& camera) const
{
    DrawParticles(
        list,
        [&](Vector2 w) {
            const Vector3 s = camera.WorldToScreenPoint({w.x, w.y, 0});
            return Vector2{s.x, s.y};
        },
        1.0f);
}

void ParticleEmitter::DrawInCanvas(DrawList& list, const CanvasDrawContext& ctx) const
{
    // Corners are mapped after the size is applied, so the scale factor enlarges the quads as well
    // as their spacing.
    DrawParticles(list, [&](Vector2 w) { return w * ctx.scaleFactor; }, ctx.alpha);
}

}  // namespace eng
