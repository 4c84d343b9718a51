#pragma once

#include "core/RewardTypes.h"

#include <cstdint>

// A reward handed out by a gift box.
class IGiftRewards
{
public:
    virtual ~IGiftRewards() = default;
    virtual RewardTypes RewardType() const = 0;
    virtual int32_t RewardCount() const = 0;
};
