#pragma once

#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

struct AppContext;
class DemoCameraControl;
class DemoTappable;

namespace eng {
class Camera;
class Image;
class ParticleEmitter;
class RectTransform;
class Slider;
class TextLabel;
}  // namespace eng

// The engine demo: a pannable, pinchable picture with shapes to find (tap one and it lights up),
// and a column of UI widgets under it: a 9-slice panel, English and Arabic text, a radial fill
// counting the finds, Hint and Reset buttons, a zoom slider. Headless, it plays itself through a
// script and saves screenshots along the way.
class DemoScene : public eng::Component {
public:
    static DemoScene* Build(const AppContext& context);

    int foundCount() const;
    void ShowHint();
    void ResetShapes();

protected:
    void Update() override;

private:
    void ScheduleScript(const AppContext& context);

    std::vector<eng::Ref<DemoTappable>> mShapes;
    eng::Ref<eng::Camera> mCamera;
    eng::Ref<DemoCameraControl> mCameraControl;
    eng::Ref<eng::Image> mRing;
    eng::Ref<eng::TextLabel> mCounter;
    eng::Ref<eng::Slider> mZoomSlider;
    eng::Ref<eng::Image> mSpotlight;
    eng::Ref<eng::ParticleEmitter> mSparkle;
    eng::Ref<eng::ParticleEmitter> mConfetti;
    eng::Ref<eng::RectTransform> mHintButton;
    eng::Ref<eng::RectTransform> mResetButton;
    eng::Ref<eng::RectTransform> mNameField;
    float mHintTime = -1.0f;
    bool mCelebrated = false;
};
