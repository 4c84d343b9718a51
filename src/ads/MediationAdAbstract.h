#pragma once

#include <string>

#include "ads/AdShowResTypes.h"
#include "ads/IAdsProvider.h"
#include "ads/PlacementId.h"

#include "engine/objects/Component.h"
#include "engine/tasks/Task.h"

// Base of the three ad units the mediation provider drives. A show is a task that asks the network
// to show and then, once per frame, waits for the unit's event handlers to mark the show done.
class MediationAdAbstract : public eng::Component
{
public:
    using Completion = IAdsProvider::ShowCompleteCallback;

    virtual void Init() = 0;
    virtual bool AdIsReady(PlacementId placementId) = 0;
    virtual void ShowAd(PlacementId placementId, Completion completeCallback) = 0;
    virtual void HideAd() = 0;

    AdShowResTypes ShowRes() const { return mShowRes; }
    bool ShowDone() const { return mShowDone; }

protected:
    // The show task shared by the interstitial and rewarded units.
    eng::Task showTask(Completion completeCallback, void (*askNetworkToShow)(PlacementId), PlacementId placementId);
    static std::string errorText(int code, const std::string& description);

    Completion mShowCompleteCallback;
    AdShowResTypes mShowRes = AdShowResTypes::NotReady;
    bool mShowDone = false;
    std::string mErrorMsg;
};
