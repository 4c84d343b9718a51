#pragma once

#include <string_view>

// What a coin-priced item gives.
enum class PurchaseLocalProductTypes
{
    Hint = 0,
    Life = 1,
};

std::string_view PurchaseLocalProductTypesName(PurchaseLocalProductTypes type);
