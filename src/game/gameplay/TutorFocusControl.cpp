/*
 * Drives a spotlight material's position, radius, aspect and edge softness. Each setter stores the
 * value and then passes it to the material if there is one, so the fields can be read without it.
 * Tweens read those fields and write through the setters, which keeps both in step and lets a new
 * tween start where a killed one stopped.
 */
#include "game/gameplay/TutorFocusControl.h"

#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

void TutorFocusControl::Awake()
{
    if (!Image)
        Image = GetComponent<eng::Image>();
    // A material already assigned is kept; otherwise a spotlight one is created before the first
    // values are set.
    if (eng::Image* img = Image.Get(); img && !img->material)
        img->material = eng::Material::CreateSpotlight();
    SetRadius(defRadius);
    SetPosition({0, 0});
}

eng::Material* TutorFocusControl::material() const
{
    return Image ? Image->material.get() : nullptr;
}

void TutorFocusControl::SetPosition(eng::Vector2 value)
{
    _position = value;
    if (eng::Material* m = material())
        m->SetVector("_Position", {value.x, value.y, 0, 0});
}

void TutorFocusControl::SetRadius(float value)
{
    _radius = value;
    if (eng::Material* m = material())
        m->SetFloat("_Radius", value);
}

void TutorFocusControl::SetAspect(float value)
{
    _aspect = value;
    if (eng::Material* m = material())
        m->SetFloat("_Aspect", value);
}

void TutorFocusControl::SetSmoothStep(float value)
{
    _smoothStep = value;
    if (eng::Material* m = material())
        m->SetFloat("_SmoothStep", value);
}

float TutorFocusControl::CamRadius() const
{
    // Scales the radius by screen height: radius 2 at height 1300 gives 2 * 1300 / 13 = 200.
    return _radius * static_cast<float>(eng::Screen::height()) / 13.0f;
}

void TutorFocusControl::TweenFocus(eng::Vector2 _pos, float _rad, std::function<void()> completeCallback)
{
    seq.Kill();
    // The targets are recorded at once, while the current values take 0.3 s to reach them.
    newPos = _pos;
    newRadius = _rad;
    eng::Sequence s = eng::Sequence::Create();
    s.Append(eng::Tweens::To([this] { return _position; }, [this](eng::Vector2 v) { SetPosition(v); }, _pos, 0.3f));
    // Joined, so position and radius arrive together and the callback runs once.
    s.Join(eng::Tweens::To([this] { return _radius; }, [this](float v) { SetRadius(v); }, _rad, 0.3f));
    s.SetLink(this);
    s.OnComplete([completeCallback = std::move(completeCallback)] {
        if (completeCallback)
            completeCallback();
    });
    seq = s;
}

void TutorFocusControl::TweenRadius(float _rad, std::function<void()> completeCallback)
{
    seq.Kill();
    newRadius = _rad;
    seq = eng::Tweens::To([this] { return _radius; }, [this](float v) { SetRadius(v); }, _rad, 0.3f)
              .SetLink(this)
              .OnComplete([completeCallback = std::move(completeCallback)] {
                  if (completeCallback)
                      completeCallback();
              });
}

void TutorFocusControl::UpdateRadius(float zoomValue)
{
    // Scales the default radius, not the current one, so repeated calls don't add up.
    SetRadius(defRadius * zoomValue);
}

void TutorFocusControl::OnDisable()
{
    seq.Kill();
}

void TutorFocusControl::OnDestroy()
{
    seq.Kill();
}
