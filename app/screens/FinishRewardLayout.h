#pragma once
// The upper part both finish screens' windows share: the level line, the star stamp, the reward
// title and the stars and time rows (the time row hidden after a level without a timer). Each
// screen passes its own measures; the rows are wired into the screen's fields of the same names.
#include "engine/objects/Transform.h"

namespace eng {
class RectTransform;
class TextLabel;
} // namespace eng
class FinishScreenRewardCoinsCountText;
class RewardCoinImg;

class FinishRewardLayout
{
public:
    struct Measures {
        float descrY;
        float stampY;
        float stampSize;
        float titleY;
        float starsY;
        float timeY;
        float starsAloneY; // the stars row's place when the time row is hidden
        float rowHeight;
        float iconSize;
        int countFont;
        float countX;
        int coinsFont;
        float coinsX;
        float coinsWidth;
        float coinSize;
    };
    struct Row {
        eng::RectTransform* row = nullptr;
        eng::TextLabel* count = nullptr;
        FinishScreenRewardCoinsCountText* coins = nullptr;
        RewardCoinImg* coin = nullptr;
    };

    eng::TextLabel* descr = nullptr;
    Row stars;
    Row time;

    static FinishRewardLayout Build(eng::RectTransform* window, const Measures& m);

    template <class Screen>
    void WireInto(Screen* screen, eng::Transform* flyLayer) const
    {
        screen->descrText = descr;
        screen->starsCountText = stars.count;
        screen->starsRewardCoinsText = stars.coins;
        screen->timerCountText = time.count;
        screen->timerRewardCoinsText = time.coins;
        screen->starCoinsImgTr = stars.coin;
        screen->timerCoinsImgTr = time.coin;
        screen->flyParent = flyLayer;
    }
};
