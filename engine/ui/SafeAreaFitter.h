#pragma once

#include "engine/objects/Component.h"
#include "engine/ui/SafeArea.h"

namespace eng {

// On a rectangle that fills its parent (a canvas's whole screen): pulls its edges in by the safe
// area's insets, in the canvas's units, so what is laid out inside it stays clear of the notch and
// the home bar. Followed every frame (a phone turned, a page resized).
class SafeAreaFitter : public Component {
public:
    SafeAreaFitter() = default;
    SafeAreaFitter(const SafeAreaFitter& other) = default;

    // Applies the insets now (also done before every frame's layout).
    void Fit();

protected:
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

private:
    SafeArea::Insets mApplied;
    float mAppliedScale = 0.0f;
};

}  // namespace eng
