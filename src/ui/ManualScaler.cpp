/*
 * Adjusts an element once, on Awake, to the screen's height ÷ width. Pick finds the nearest entry
 * in a list of ratios, and its offset is added to the position and its factor multiplied into the
 * scale.
 */
#include "ui/ManualScaler.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/objects/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

void ManualScaler::fillDict()
{
    ratiosDict = {{1.333f, &Ratio_4_x_3},     {1.5f, &Ratio_3_x_2},     {1.666f, &Ratio_5_x_3},
                  {1.777f, &Ratio_16_x_9},    {1.95f, &Ratio_19_5_x_10}, {2.0f, &Ratio_18_x_9},
                  {2.055f, &Ratio_18_5_x_9},  {2.077f, &Ratio_18_7_x_9}, {2.111f, &Ratio_19_x_9},
                  {2.144f, &Ratio_19_3_x_9},  {2.166f, &Ratio_19_5_x_9}};
}

const ManualScaler::RatioSetts& ManualScaler::Pick(float ratio)
{
    // Pick is public and may be called before Awake has filled the list.
    if (ratiosDict.empty())
        fillDict();
    float best = 1000.0f;
    const RatioSetts* pick = ratiosDict.front().second;
    for (const auto& [key, setts] : ratiosDict) {
        const float d = std::fabs(key - ratio);
        // For 1.6 the distance to 1.5 is 0.1 and to 1.666 is 0.066, so Ratio_5_x_3 wins.
        if (d < best) {
            best = d;
            pick = setts;
        }
    }
    return *pick;
}

void ManualScaler::Awake()
{
    // Refilled even if not empty: the entries point to members of the object that built them, so a
    // copied list would point into the source.
    fillDict();
    const float h = static_cast<float>(eng::Screen::height());
    const float w = static_cast<float>(eng::Screen::width());
    // A zero width gives ratio 0, which picks the smallest entry, 1.333.
    const float ratio = w > 0.0f ? h / w : 0.0f;
    eng::Log::Info(eng::Format("[Cur Ratio] ratio:{0}; h:{1}; w:{2}", ratio, h, w));
    const RatioSetts& setts = Pick(ratio);
    if (auto* rt = GetComponent<eng::RectTransform>())
        rt->SetAnchoredPosition(rt->anchoredPosition() + setts.PositionAddon);
    transform()->SetLocalScale(transform()->localScale() * setts.ScaleMultiplierKoeff);
}
