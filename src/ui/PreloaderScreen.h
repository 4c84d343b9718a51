#pragma once

#include "ui/BaseScreen.h"

#include "engine/objects/Ref.h"

class CirclePreloader;

// A dimmed screen whose busy indicator appears only after a delay, so quick waits show nothing.
class PreloaderScreen : public BaseScreen
{
public:
    float indicatorShowShowDelay = 1.0f;
    eng::Ref<CirclePreloader> preloader;
    float mHideAfterSec = -1.0f;

    PreloaderScreen() = default;
    PreloaderScreen(const PreloaderScreen& other);

    // The indicator appears after `delay` seconds; hideAfterSecs -1 keeps it up until Hide.
    void Show(float delay, float hideAfterSecs);
    void Hide(std::function<void()> complete);

protected:
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }

private:
    eng::Task showTask();
    eng::Task hideTask(std::function<void()> complete);
};
