/*
 * Finds the zone's RectTransform on first use and caches it.
 */
#include "ui/FinishScreenMultiplyPanelZone.h"

#include "engine/ui/RectTransform.h"

eng::RectTransform* FinishScreenMultiplyPanelZone::RT()
{
    if (!mRT)
        mRT = GetComponent<eng::RectTransform>();
    return mRT.Get();
}
