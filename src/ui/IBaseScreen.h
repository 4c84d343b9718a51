#pragma once

// Marker for anything that behaves as a popup screen; the screen events pass it.
class IBaseScreen
{
public:
    virtual ~IBaseScreen() = default;
};
