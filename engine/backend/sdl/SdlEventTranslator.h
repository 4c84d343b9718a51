#pragma once

#include <SDL2/SDL.h>

namespace eng {

// Turns SDL events into the engine's input and application signals. Positions become output
// pixels with the origin at the bottom-left, whatever the window's logical size and DPI.
class SdlEventTranslator {
public:
    // windowW/H: logical window size (mouse coordinates); outputW/H: renderer pixels.
    void SetSizes(int windowW, int windowH, int outputW, int outputH);

    // False for SDL_QUIT (and for an Android-style terminate).
    bool Translate(const SDL_Event& event);

private:
    float MouseX(int x) const { return static_cast<float>(x) * mScaleX; }
    float MouseY(int y) const { return static_cast<float>(mOutputH) - static_cast<float>(y) * mScaleY; }

    int mOutputW = 1080;
    int mOutputH = 1920;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
};

}  // namespace eng
