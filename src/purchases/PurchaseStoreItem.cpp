/*
 * Maps the catalogue's type text to the enum and gives offers their end date and ownership. Init
 * must run before EndDate or IsPurchased mean anything for an offer; the date is kept in
 * PlayerPrefs, so a restart does not extend it.
 */
#include "purchases/PurchaseStoreItem.h"

#include "purchases/StorePurchaser.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

#include <charconv>

PurchaseStoreProductTypes PurchaseStoreItem::Type() const
{
    if (type == "offer")
        return PurchaseStoreProductTypes::Offer;
    if (type == "ad")
        return PurchaseStoreProductTypes::Ad;
    return PurchaseStoreProductTypes::Standard;
}

void PurchaseStoreItem::Init()
{
    if (Type() != PurchaseStoreProductTypes::Offer)
        return;
    const std::string saved = eng::PlayerPrefs::GetString("savedata_offer_end_date", "0");
    int64_t ticks = 0;
    const auto [ptr, ec] = std::from_chars(saved.data(), saved.data() + saved.size(), ticks);
    // The whole text must be a number within the DateTime range; "12x" parses as 12 but stops
    // early and is refused.
    if (ec != std::errc{} || ptr != saved.data() + saved.size() || ticks < 0 || ticks > eng::DateTime::MaxTicks) {
        eng::Log::Warning("[PurchaseStoreItem::Init] unreadable offer end date; the offer starts now");
        ticks = 0;
    }
    // Zero stands for no date yet, whether nothing was saved or the text was refused.
    if (ticks == 0) {
        ticks = eng::Clock::UtcNow().AddHours(length_hours).Ticks();
        eng::PlayerPrefs::SetString("savedata_offer_end_date", std::to_string(ticks));
        eng::PlayerPrefs::Save();
    }
    mEndDate = eng::DateTime::FromTicks(ticks);
    mIsPurchased = StorePurchaser::ProductIsPurchased(android_store_id);
}
