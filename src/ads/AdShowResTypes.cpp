/*
 * Gives the fixed text for each outcome of an ad show, empty for an unlisted value.
 */
#include "ads/AdShowResTypes.h"

std::string_view AdShowResTypesName(AdShowResTypes result)
{
    switch (result) {
    case AdShowResTypes::Watched: return "Watched";
    case AdShowResTypes::Canceled: return "Canceled";
    case AdShowResTypes::Clicked: return "Clicked";
    case AdShowResTypes::NotReady: return "NotReady";
    }
    return "";
}
