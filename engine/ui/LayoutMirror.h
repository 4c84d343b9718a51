#pragma once

#include <functional>

namespace eng {

class GameObject;
class Transform;

// Turns a left-to-right layout into its right-to-left mirror image, the way a right-to-left
// language reads a screen: every rectangle's anchors, pivot and anchored x flip about its parent's
// vertical centre line, left- and right-aligned labels swap, horizontal fills start from the other
// side. Pictures are not flipped (a coin or an arrow looks the same in every language). A subtree
// that keeps its own geometry (a track an animation sweeps, the curtain's two halves) is skipped
// by keepAsIs, together with everything below it.
class LayoutMirror {
public:
    using KeepAsIs = std::function<bool(const GameObject*)>;

    // Mirrors everything below root within root's rectangle (root itself stays where it is).
    static void Mirror(Transform* root, const KeepAsIs& keepAsIs = {});
    // Only the rectangle and its own widgets, not its children.
    static void MirrorOne(Transform* node);
};

}  // namespace eng
