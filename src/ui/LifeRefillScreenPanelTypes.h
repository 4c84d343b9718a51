#pragma once

// The two tabs of the refill screen.
enum class LifeRefillScreenPanelTypes
{
    None = 0,
    Lifes = 1,
    Hints = 2,
};
