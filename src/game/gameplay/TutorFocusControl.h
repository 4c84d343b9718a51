#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <functional>

namespace eng {
class Image;
class Material;
} // namespace eng

// The tutorial spotlight: darkens the screen outside a soft circle. The centre is the canvas
// position normalised to -1..1 around the screen centre; the radius is in the material's units.
class TutorFocusControl : public eng::Component
{
public:
    eng::Ref<eng::Image> Image;
    float defRadius = 3.5f;
    eng::Vector2 newPos;
    eng::Vector2 curPos;
    eng::Vector2 _position;
    float newRadius = 4.5f;
    float _radius = 0.0f;
    float _aspect = 1.0f;
    float _smoothStep = 0.0f;
    eng::Tween seq;

    eng::Vector2 Position() const { return _position; }
    void SetPosition(eng::Vector2 value);
    float Radius() const { return _radius; }
    void SetRadius(float value);
    float Aspect() const { return _aspect; }
    void SetAspect(float value);
    float SmoothStep() const { return _smoothStep; }
    void SetSmoothStep(float value);
    eng::Vector2 NewPos() const { return newPos; }
    float NewRadius() const { return newRadius; }
    float CamRadius() const;

    void TweenFocus(eng::Vector2 _pos, float _rad, std::function<void()> completeCallback);
    void TweenRadius(float _rad, std::function<void()> completeCallback);
    void UpdateRadius(float zoomValue);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Material* material() const;
};
