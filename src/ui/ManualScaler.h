#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"

#include <utility>
#include <vector>

// Nudges and scales a UI element for the screen's shape (height ÷ width), picking the nearest
// of the authored shapes.
class ManualScaler : public eng::Component
{
public:
    struct RatioSetts
    {
        eng::Vector2 PositionAddon{0.0f, 0.0f};
        float ScaleMultiplierKoeff = 1.0f;
    };

    RatioSetts Ratio_4_x_3;
    RatioSetts Ratio_3_x_2;
    RatioSetts Ratio_5_x_3;
    RatioSetts Ratio_16_x_9;
    RatioSetts Ratio_18_5_x_9;
    RatioSetts Ratio_19_5_x_10;
    RatioSetts Ratio_18_x_9;
    RatioSetts Ratio_18_7_x_9;
    RatioSetts Ratio_19_x_9;
    RatioSetts Ratio_19_3_x_9;
    RatioSetts Ratio_19_5_x_9;
    // (aspect value, settings), in the order they are compared.
    std::vector<std::pair<float, RatioSetts*>> ratiosDict;

    // The settings nearest to a height ÷ width ratio (ties keep the earlier entry).
    const RatioSetts& Pick(float ratio);

protected:
    void Awake() override;

private:
    void fillDict();
};
