#pragma once

#include "ads/IAdsProvider.h"

#include "engine/objects/Component.h"

// An ad source without a network: every placement is ready, and a show is a full-screen
// placeholder with a cancel and a complete button. The ads manager never picks it; it serves
// tools and tests.
class FakeAdsProvider : public eng::Component, public IAdsProvider
{
public:
    static constexpr const char* kTemplatePath = "ads/FakeAdPlaceholder";
    static constexpr const char* kContainerName = "FakeAdsContainer";

    void Init() override {}
    bool AdIsReady(PlacementId, AdTypes) override { return true; }
    void ShowAd(PlacementId needPlacement, AdTypes needAdType, ShowCompleteCallback completeShowCallback) override;
    void ShowBanner() override {}
    void HideBanner() override {}
};
