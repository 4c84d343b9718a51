#pragma once

// What a gift box shows and whether it can be opened.
enum class GiftsScreenBtnStates
{
    ClosedDefault = 0, // closed, opened for free
    ClosedAds = 1,     // closed, opened by watching an advertisement
    Opened = 2,        // showing its reward
    Disabled = 3,      // already collected
};
