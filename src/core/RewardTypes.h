/*
 * Names the kinds of reward, each with a fixed number.
 */
#pragma once

enum class RewardTypes
{
    Hint = 0,
    Life = 1,
    Coins = 2,
};
