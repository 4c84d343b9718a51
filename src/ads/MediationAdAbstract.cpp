#include "ads/MediationAdAbstract.h"

#include "engine/core/Format.h"

eng::Task MediationAdAbstract::showTask(Completion completeCallback, void (*askNetworkToShow)(PlacementId),
                                        PlacementId placementId)
{
    mShowRes = AdShowResTypes::NotReady;
    mShowDone = false;
    mErrorMsg.clear();
    mShowCompleteCallback = std::move(completeCallback);
    askNetworkToShow(placementId);
    // The result is read a frame after the network's events, so a reward that follows the close
    // event within the same frame still counts.
    while (!mShowDone)
        co_await eng::NextFrame();
    Completion done = std::move(mShowCompleteCallback);
    mShowCompleteCallback = nullptr;
    if (done)
        done(mShowRes, mErrorMsg);
}

std::string MediationAdAbstract::errorText(int code, const std::string& description)
{
    return eng::Format("code: {0}; descr: {1}", code, description);
}
