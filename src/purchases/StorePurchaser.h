#pragma once

#include "engine/core/Event.h"

#include <string>

// The game's wrapper around the store. For now it answers ownership from the saved flags, which is
// what the game relies on while the store is not initialised.
class StorePurchaser
{
public:
    enum class PurchaseStates { None = 0, InProcess = 1 };

    static eng::Event<std::string> OnProductPurchasedEvent;

    // Owned when "seekcozy_purchased_" + id is 1 (store not initialised).
    static bool ProductIsPurchased(const std::string& id);
    // Whether the store module is initialised; false until the store is wired.
    static bool IsInitialized();
};
