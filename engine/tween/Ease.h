#pragma once
// Easing curves a tween can use (EaseCurve evaluates them).
#include "engine/tween/LoopType.h"

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InBack, OutBack, InOutBack,
};

} // namespace eng
