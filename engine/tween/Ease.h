#pragma once
// Easing curves a tween can use (EaseCurve evaluates them) and the ways a tween can loop.
namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InBack, OutBack, InOutBack,
};

enum class LoopType { Restart, Yoyo };

} // namespace eng
