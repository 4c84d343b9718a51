#pragma once

#include "engine/core/Color.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace eng {
class CanvasGroup;
class Image;
class Slider;
} // namespace eng

// The launch splash: loads the main scene and shows a progress bar until the first screen is ready.
class GamePrestartScreen : public eng::Component
{
public:
    static GamePrestartScreen* Instance() { return m_instance; }

    eng::Color BackColor = eng::Color::white();
    eng::Ref<eng::CanvasGroup> cg;
    eng::Ref<eng::Image> backImg;
    eng::Ref<eng::Slider> progressSlider;
    eng::Tween mSeq;
    // Builds the main scene; run one frame after the splash is first enabled.
    std::function<void()> loadMainScene;

    GamePrestartScreen() = default;
    GamePrestartScreen(const GamePrestartScreen& other);
    ~GamePrestartScreen() override;

    void Show();
    void Hide(std::function<void()> complete);
    void SetProgressValue(float val);
    void Kill() { mSeq.Kill(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    eng::Task loadScene();

    static GamePrestartScreen* m_instance;
    bool mLoadStarted = false;
};
