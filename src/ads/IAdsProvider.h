#pragma once

#include <functional>
#include <string>

#include "ads/AdShowResTypes.h"
#include "ads/AdTypes.h"
#include "ads/PlacementId.h"

// What the ads manager needs from an ad source.
class IAdsProvider
{
public:
    using ShowCompleteCallback = std::function<void(AdShowResTypes, std::string)>;

    virtual ~IAdsProvider() = default;
    virtual void Init() = 0;
    virtual bool AdIsReady(PlacementId needPlacement, AdTypes needAdType) = 0;
    virtual void ShowAd(PlacementId needPlacement, AdTypes needAdType, ShowCompleteCallback completeShowCallback) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // How much of the bottom of the screen the banner covers now, in canvas units; 0 while none shows.
    virtual float BannerHeight() const { return 0.0f; }
};
