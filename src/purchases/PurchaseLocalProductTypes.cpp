/*
 * Gives the type name that ShopManager puts into its coin-spending reason.
 */
#include "purchases/PurchaseLocalProductTypes.h"

std::string_view PurchaseLocalProductTypesName(PurchaseLocalProductTypes type)
{
    return type == PurchaseLocalProductTypes::Life ? "Life" : "Hint";
}
