/*
 * Builds the test ads' widgets in code and refreshes them from LocalAdNetworkControls. Build
 * creates a canvas with a full-screen panel and a banner strip, then Sync copies the network's
 * snapshot into them, once at the end of Build and again in each LateUpdate. Presses go the other
 * way, through UserClose, UserLearnMore and UserClickBanner; the widgets change only when a later
 * Sync sees the new state.
 */
#include "engine/sdk/local/ads/AdNetworkView.h"

#include <cmath>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/local/SdkViewKit.h"
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace eng {

namespace {

// The label fills its parent and centres the text. It takes no raycasts, so a press on the words
// reaches the button or backdrop behind.
TextLabel* addLabel(GameObject* parent, const char* name, const std::string& text, int size, Color color)
{
    RectTransform* rt = sdkview::AddRect(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* label = rt->gameObject()->AddComponent<TextLabel>();
    label->SetText(text);
    label->fontSize = size;
    label->color = color;
    label->horizontalAlign = HorizontalAlign::Center;
    label->verticalAlign = VerticalAlign::Middle;
    label->raycastTarget = false;
    return label;
}

// Both anchors sit on one point, so the button has a fixed size centred there: 120 by 120 gives
// offsets from -60 to 60. labelOut may be null when the caller has no use for the label.
Button* addButton(GameObject* parent, const char* name, const std::string& text, Vector2 anchor, Vector2 size,
                  Color color, TextLabel** labelOut)
{
    RectTransform* rt = sdkview::AddRect(parent, name, anchor, anchor, size * -0.5f, size * 0.5f);
    Image* image = sdkview::AddFill(rt, color);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    TextLabel* label = addLabel(rt->gameObject(), "Label", text, 44, Color::white());
    if (labelOut)
        *labelOut = label;
    return button;
}

}  // namespace

AdNetworkView* AdNetworkView::Build(GameObject* host)
{
    RectTransform* root = sdkview::AddRect(host, "AdCanvas", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* canvasObject = root->gameObject();
    canvasObject->AddComponent<CanvasScaler>();
    canvasObject->AddComponent<Canvas>()->sortOrder = kSortOrder;
    auto* view = canvasObject->AddComponent<AdNetworkView>();

    // Full-screen ad: the backdrop takes every press so nothing under the ad can be touched.
    RectTransform* full = sdkview::AddRect(canvasObject, "FullscreenAd", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    sdkview::AddFill(full, Color(0.08f, 0.10f, 0.18f, 1.0f));
    GameObject* fullObject = full->gameObject();
    RectTransform* titleRect = sdkview::AddRect(fullObject, "TitleArea", {0, 0.62f}, {1, 0.78f}, {40, 0}, {-40, 0});
    view->title = addLabel(titleRect->gameObject(), "Title", "Test ad", 72, Color(1, 0.85f, 0.35f, 1));
    RectTransform* countRect = sdkview::AddRect(fullObject, "CountdownArea", {0, 0.42f}, {1, 0.58f}, {40, 0}, {-40, 0});
    view->countdown = addLabel(countRect->gameObject(), "Countdown", "", 60, Color::white());
    TextLabel* closeLabel = nullptr;
    view->closeBtn = addButton(fullObject, "CloseBtn", "X", {0.9f, 0.95f}, {120, 120}, Color(0.3f, 0.3f, 0.35f, 1),
                               &closeLabel);
    view->closeLabel = closeLabel;
    view->learnMoreBtn = addButton(fullObject, "LearnMoreBtn", "Learn more", {0.5f, 0.2f}, {480, 140},
                                   Color(0.15f, 0.55f, 0.95f, 1), nullptr);
    view->closeBtn->onClick().Add(view, [] { LocalAdNetworkControls::UserClose(); });
    view->learnMoreBtn->onClick().Add(view, [] { LocalAdNetworkControls::UserLearnMore(); });
    view->fullscreen = fullObject;

    // Banner: a strip along the bottom edge.
    const float height = static_cast<float>(PlatformSettings::Ads().bannerHeight);
    // Anchored to both bottom corners, so it spans the full width and only its height comes from
    // the settings; ShownBannerHeight reads the same setting.
    RectTransform* strip = sdkview::AddRect(canvasObject, "Banner", {0, 0}, {1, 0}, {0, 0}, {0, height});
    sdkview::AddFill(strip, Color(0.95f, 0.95f, 0.85f, 1));
    strip->gameObject()->AddComponent<Button>()->onClick().Add(view, [] { LocalAdNetworkControls::UserClickBanner(); });
    addLabel(strip->gameObject(), "Label", "Test banner ad", 30, Color(0.2f, 0.2f, 0.2f, 1));
    view->banner = strip->gameObject();
    view->bannerRect = strip;

    // Sets visibility before the first LateUpdate, so a new view starts out matching the network's
    // state.
    view->Sync();
    return view;
}

void AdNetworkView::Sync()
{
    const LocalAdNetworkControls::ShowState show = LocalAdNetworkControls::CurrentShow();
    if (GameObject* full = fullscreen.Get()) {
        // SetActive is called only on a change, not every frame.
        if (full->activeSelf() != show.active)
            full->SetActive(show.active);
    }
    if (show.active) {
        const bool rewarded = show.unit == AdNetworkUnit::RewardedVideo;
        // Rounds up, so 2.1 seconds left reads 3 and the text does not reach 0 while time remains.
        const int seconds = static_cast<int>(std::ceil(show.secondsLeft));
        if (TextLabel* t = title.Get())
            t->SetText(rewarded ? "Test rewarded video" : "Test interstitial");
        if (TextLabel* c = countdown.Get()) {
            if (rewarded)
                c->SetText(show.rewardGranted ? "Reward granted" : "Reward in " + std::to_string(seconds));
            else
                c->SetText(show.closable ? "" : "Close in " + std::to_string(seconds));
        }
        // A rewarded video can be closed at any time; an interstitial keeps the button disabled
        // until its delay is over, and UserClose checks the same condition.
        if (Button* close = closeBtn.Get())
            close->interactable = show.closable;
    }
    const bool bannerOn = LocalAdNetworkControls::BannerVisible();
    if (GameObject* b = banner.Get()) {
        if (b->activeSelf() != bannerOn)
            b->SetActive(bannerOn);
    }
}

}  // namespace eng
