/*
 * Flies an object to a target along a bent path, scaling it and optionally spinning it on the way.
 * ThrowGO gets two mirrored points from CandidateBendPoints, lets PrefersPointA choose one and
 * switches to the other when insideMainView rejects it. mSeq holds the running tweens, so a new
 * throw, a disable or a destroy can kill them.
 */
#include "ui/FlyingObject.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

#include <vector>

namespace {
// v rotated by about +-116.6 degrees around the midpoint
constexpr float kA = 0.89399666f;
// kA and kB are the sine and cosine of that angle; their squares add up to 1, so the rotation
// keeps the length of v.
constexpr float kB = -0.44807363f;

bool insideMainView(eng::Vector2 p)
{
    eng::Camera* cam = eng::Camera::main();
    // With no main camera the point counts as visible, so the first choice stands.
    if (!cam)
        return true;
    const eng::Vector3 vp = cam->WorldToViewportPoint({p.x, p.y, 0.0f});
    return vp.x >= 0.0f && vp.x <= 1.0f && vp.y >= 0.0f && vp.y <= 1.0f;
}
} // namespace

// With offsetPower 1, a flight from (0, 0) to (2, 0) has m = (1, 0) and v = (-1, 0), which gives a
// = (1.448, 0.894) and b = (1.448, -0.894).
FlyingObject::BendPoints FlyingObject::CandidateBendPoints(eng::Vector3 start, eng::Vector3 end, float offsetPower)
{
    const eng::Vector2 m{(start.x + end.x) * 0.5f, (start.y + end.y) * 0.5f};
    const eng::Vector2 v{offsetPower * (start.x - m.x), offsetPower * (start.y - m.y)};
    BendPoints p;
    p.a = {m.x + (kA * v.y + kB * v.x), m.y + (kB * v.y - kA * v.x)};
    p.b = {m.x + (kB * v.x - kA * v.y), m.y + (kB * v.y + kA * v.x)};
    return p;
}

bool FlyingObject::PrefersPointA(eng::Vector3 start, eng::Vector3 end, bool revertMiddlePoint)
{
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    // Purely horizontal or vertical flights take b whatever the flag says; revertMiddlePoint
    // matters only when dy is positive.
    if (dx == 0.0f || dy == 0.0f)
        return false;
    if (dx > 0.0f && dy > 0.0f)
        return revertMiddlePoint;
    if (dx < 0.0f && dy > 0.0f)
        return !revertMiddlePoint;
    if (dx > 0.0f && dy < 0.0f)
        return false;
    return true;
}

void FlyingObject::ThrowGO(eng::Vector3 endPos, float endScale, float speed, eng::Ease easeType, float offsetPower,
                           bool needRotate, bool revertMiddlePoint, std::function<void()> onEndThrow)
{
    eng::Transform* tr = transform();
    const eng::Vector3 start = tr->position();
    const BendPoints candidates = CandidateBendPoints(start, endPos, offsetPower);
    const bool useA = PrefersPointA(start, endPos, revertMiddlePoint);
    eng::Vector2 bend = useA ? candidates.a : candidates.b;
    // The other candidate is taken without a view test of its own.
    if (!insideMainView(bend))
        bend = useA ? candidates.b : candidates.a;
    const eng::Vector2 m{(start.x + endPos.x) * 0.5f, (start.y + endPos.y) * 0.5f};
    // The path passes halfway between the midpoint and the bend point: (1, 0) and (1.448, 0.894)
    // give (1.224, 0.447).
    const eng::Vector3 waypoint{(m.x + bend.x) * 0.5f, (m.y + bend.y) * 0.5f, start.z};

    mSeq.Kill();
    mSeq = eng::Sequence::Create();
    mSeq.SetLink(this);
    mSeq.Append(eng::Tweens::Path(tr, {waypoint, endPos}, speed).SetEase(easeType));
    mSeq.Join(eng::Tweens::Scale(tr, endScale, speed).SetEase(easeType));
    if (needRotate) {
        const eng::Vector3 euler = tr->localEulerAngles();
        // 720 degrees is two full turns, so the object lands with the rotation it started with.
        mSeq.Join(eng::Tweens::LocalRotate(tr, {euler.x, euler.y, euler.z + 720.0f}, speed).SetEase(easeType));
    }
    mSeq.OnComplete([this, onEndThrow = std::move(onEndThrow)] {
        auto done = onEndThrow;
        if (done)
            done();
        eng::Object::Destroy(this);
    });
}

void FlyingObject::OnDisable()
{
    mSeq.Kill();
}

void FlyingObject::OnDestroy()
{
    mSeq.Kill();
}
