#pragma once

#include <functional>

// temporary until PreloaderScreen exists: the busy indicator the internet warning screen shows while
// it re-checks the network (the preloader screen's Show(0, -1) and Hide(complete)).
class CheckInternetWarningScreenBusyIndicator
{
public:
    virtual ~CheckInternetWarningScreenBusyIndicator() = default;
    virtual void Show() = 0;
    virtual void Hide(std::function<void()> complete) = 0;
};
