/*
 * Polls the sheet's state each frame and, once a phase has stood for a second, answers it through
 * the same UserBuy, UserCancel and UserDismiss calls that the view's buttons make. The component
 * lives on the store host's object, so Attach creates that host when there is none, while Detach
 * removes the buyer and leaves the host running.
 */
#include "engine/sdk/store/StoreAutoBuyer.h"

#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/store/StoreAgent.h"
#include "engine/sdk/store/StoreHost.h"

namespace eng {

namespace {
constexpr double kReadSeconds = 1.0;
}

StoreAutoBuyer* StoreAutoBuyer::Attach(std::uint32_t seed, double cancelChance)
{
    StoreHost* host = StoreHost::Ensure();
    auto* buyer = host->GetComponent<StoreAutoBuyer>();
    if (!buyer)
        buyer = host->gameObject()->AddComponent<StoreAutoBuyer>();
    // A buyer that is already attached is reseeded too, so its sequence starts afresh.
    buyer->mRng.seed(seed ? seed : std::random_device{}());
    buyer->cancelChance = cancelChance;
    return buyer;
}

void StoreAutoBuyer::Detach()
{
    if (StoreHost* host = StoreHost::instance)
        if (auto* buyer = host->GetComponent<StoreAutoBuyer>())
            Object::Destroy(buyer);
}

void StoreAutoBuyer::Update()
{
    const StoreAgent::SheetState sheet = StoreAgent::Sheet();
    const int phase = static_cast<int>(sheet.phase);
    const double now = Time::realtimeSinceStartupAsDouble();
    // A new phase restarts the clock: Choose first seen at 10.0 s is answered in the first frame
    // at or after 11.0 s, and a message that follows gets its own full second.
    if (phase != mPhase) {
        mPhase = phase;
        mSince = now;
    }
    if (now - mSince < kReadSeconds)
        return;
    if (sheet.phase == StoreAgent::SheetPhase::Choose) {
        ++purchasesAnswered;
        if (std::uniform_real_distribution<double>(0.0, 1.0)(mRng) < cancelChance)
            StoreAgent::UserCancel();
        else
            StoreAgent::UserBuy();
    } else if (sheet.phase == StoreAgent::SheetPhase::Message) {
        StoreAgent::UserDismiss();
    }
}

}  // namespace eng
