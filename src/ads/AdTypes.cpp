/*
 * Gives the fixed text for each ad type, empty for unlisted values.
 */
#include "ads/AdTypes.h"

std::string_view AdTypesName(AdTypes type)
{
    switch (type) {
    case AdTypes::Rewarded: return "Rewarded";
    case AdTypes::Interstitial: return "Interstitial";
    case AdTypes::Banner: return "Banner";
    }
    return "";
}
