#include "engine/ui/SafeAreaFitter.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void SafeAreaFitter::Fit()
{
    auto* rt = gameObject()->GetComponent<RectTransform>();
    const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (!rt || !canvas)
        return;
    const SafeArea::Insets insets = SafeArea::Current();
    const float scale = canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    if (insets == mApplied && scale == mAppliedScale)
        return;
    mApplied = insets;
    mAppliedScale = scale;
    rt->SetAnchors({0, 0}, {1, 1});
    // Canvas y runs upwards: the bottom inset lifts the lower edge, the top one lowers the upper edge.
    rt->SetOffsetMin({static_cast<float>(insets.left) / scale, static_cast<float>(insets.bottom) / scale});
    rt->SetOffsetMax({-static_cast<float>(insets.right) / scale, -static_cast<float>(insets.top) / scale});
}

}  // namespace eng
