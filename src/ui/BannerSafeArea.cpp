/*
 * Compares the shown banner height with the applied one every late update and shifts the HUD only
 * when they differ.
 */
#include "ui/BannerSafeArea.h"

#include "ads/AdsManager.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"

void BannerSafeArea::LateUpdate()
{
    const float height = AdsManager::ShownBannerHeight();
    if (height != mApplied)
        apply(height);
}

void BannerSafeArea::apply(float height)
{
    // Only the difference is applied: going from 0 to 100 lifts by 100, then 100 to 60 lowers by
    // 40.
    const float rise = height - mApplied;
    if (auto* band = dynamic_cast<eng::RectTransform*>(transform())) {
        const eng::Vector2 pos = band->anchoredPosition();
        band->SetAnchoredPosition({pos.x, pos.y + rise});
    }
    for (const auto& ref : stretchedAbove) {
        if (eng::RectTransform* rt = ref.Get()) {
            const eng::Vector2 min = rt->offsetMin();
            rt->SetOffsetMin({min.x, min.y + rise});
        }
    }
    mApplied = height;
}
