#pragma once

#include <cstdint>

// The combo multiplier display as the score manager drives it.
class IComboIndicator
{
public:
    virtual ~IComboIndicator() = default;
    virtual void Increase() = 0;
    virtual void Pause() = 0;
    virtual void Continue() = 0;
    virtual void StartAnim() = 0;
    virtual void Stop() = 0;
    virtual void ResetProgress() = 0;
    virtual int32_t GetCurrentMultiplier() = 0;
};
