/*
 * Watches the store's sheet each frame and, once a phase has stood for the reading time, answers
 * it through the same calls a player's taps make.
 */
#include "engine/sdk/local/store/StoreAutoBuyer.h"

#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/store/StoreAgent.h"
#include "engine/sdk/local/store/LocalStoreControls.h"
#include "engine/sdk/local/SdkHost.h"

namespace eng {

namespace {
constexpr double kReadSeconds = 1.0;
}

StoreAutoBuyer* StoreAutoBuyer::Attach(std::uint32_t seed, double cancelChance)
{
    SdkHost* host = LocalStoreControls::Host();
    auto* buyer = host->GetComponent<StoreAutoBuyer>();
    // An existing buyer is reused, but its random sequence and cancel chance are set anew.
    if (!buyer)
        buyer = host->gameObject()->AddComponent<StoreAutoBuyer>();
    buyer->mRng.seed(seed ? seed : std::random_device{}());
    buyer->cancelChance = cancelChance;
    return buyer;
}

void StoreAutoBuyer::Detach()
{
    if (SdkHost* host = SdkHost::Find("StoreAgent"))
        if (auto* buyer = host->GetComponent<StoreAutoBuyer>())
            Object::Destroy(buyer);
}

void StoreAutoBuyer::Update()
{
    const LocalStoreControls::SheetState sheet = LocalStoreControls::Sheet();
    const int phase = static_cast<int>(sheet.phase);
    const double now = Time::realtimeSinceStartupAsDouble();
    // Each change of phase restarts the wait: a sheet first seen at 5.0 s is answered from 6.0 s
    // on.
    if (phase != mPhase) {
        mPhase = phase;
        mSince = now;
    }
    if (now - mSince < kReadSeconds)
        return;
    if (sheet.phase == LocalStoreControls::SheetPhase::Choose) {
        ++purchasesAnswered;
        // The draw lies in [0, 1), so a chance of 0 never cancels and 1 always does.
        if (std::uniform_real_distribution<double>(0.0, 1.0)(mRng) < cancelChance)
            LocalStoreControls::UserCancel();
        else
            LocalStoreControls::UserBuy();
    } else if (sheet.phase == LocalStoreControls::SheetPhase::Message) {
        LocalStoreControls::UserDismiss();
    }
}

}  // namespace eng
