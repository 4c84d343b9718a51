#pragma once

// How the open gift was paid for.
enum class GiftTypes
{
    Free = 0,
    Ad = 1,
};
