/*
 * Numbers the two button choices of a screen, close and replay.
 */
#pragma once

enum class LifeLoseScreenBtnTypes
{
    Close = 0,
    Replay = 1,
};
