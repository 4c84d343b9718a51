#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {

class Button;
class GameObject;
class RectTransform;
class TextLabel;

// What the local ad network shows, drawn over everything on a canvas of its own: a full-screen test
// ad (rewarded: countdown, close, "learn more"; interstitial: closable after a short delay) and the
// banner strip at the bottom. It only mirrors AdNetworkAgent's state each frame and hands the
// player's presses back to it.
class AdNetworkView : public Component {
public:
    static constexpr int kSortOrder = 32000;

    // Builds the canvas and its widgets under `host`.
    static AdNetworkView* Build(GameObject* host);

    Ref<GameObject> fullscreen;
    Ref<TextLabel> title;
    Ref<TextLabel> countdown;
    Ref<Button> closeBtn;
    Ref<TextLabel> closeLabel;
    Ref<Button> learnMoreBtn;
    Ref<GameObject> banner;
    Ref<RectTransform> bannerRect;

    // Brings the widgets in line with the network's state (runs every frame).
    void Sync();

protected:
    void LateUpdate() override { Sync(); }
};

}  // namespace eng
