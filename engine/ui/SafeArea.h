#pragma once

namespace eng {

// The part of the screen the game may put its controls on: a phone's notch, rounded corners and
// home bar cut insets off the edges (screen pixels). Pictures may run under them; buttons and
// panels keep out (SafeAreaFitter). The platform sets them; zero where it knows of none.
class SafeArea {
public:
    struct Insets {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
        bool operator==(const Insets&) const = default;
    };

    static Insets Current();
    // Negative values count as 0.
    static void SetInsets(int left, int top, int right, int bottom);
};

}  // namespace eng
