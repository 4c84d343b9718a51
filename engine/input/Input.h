#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace eng {

// Touches as a phone reports them, rebuilt once per frame (BeginFrame) from the raw events the
// backend fed since the previous frame. The mouse is one more finger; the wheel and Ctrl+drag
// become two-finger pinches around the pointer, so zoom code written for fingers works on a desktop.
class Input {
public:
    // --- read by the game ---
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static Vector2 mousePosition();
    // True during the frame after Esc / the Android back key.
    static bool backPressed();
    static Event<>& OnBackEvent();
    static const std::string& inputString();  // text typed this frame
    static bool GetKeyDown(Key key);

    // --- fed by the backend (between frames) ---
    static void FeedPointerDown(long long rawId, float x, float y);
    static void FeedPointerMove(long long rawId, float x, float y);
    static void FeedPointerUp(long long rawId, float x, float y);
    static void FeedMouseDown(float x, float y, bool pinchModifier);
    static void FeedMouseMove(float x, float y);
    static void FeedMouseUp(float x, float y);
    static void FeedWheel(float x, float y, float notches);
    // Focus loss: every finger is cancelled.
    static void FeedCancelAll();
    static void FeedBack();
    static void FeedText(const std::string& utf8);
    static void FeedKey(Key key);

    // Called by the frame loop before anything reads input this frame.
    static void BeginFrame();
    static void Reset();

    // Finger spacing of the emulated pinch, pixels.
    static constexpr float kPinchStartSpread = 200.0f;
    // Spread change per wheel notch, as a fraction of the start spread.
    static constexpr float kWheelNotchZoom = 0.15f;
};

}  // namespace eng
