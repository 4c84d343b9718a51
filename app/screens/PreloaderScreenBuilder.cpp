/*
 * Builds the loading screen: a full-screen fader that starts transparent, and above it a ring of
 * eight glowing dots with a caption. The ring has its own component, which gets the canvas group
 * and the dots, and the screen component gets that one in turn. Root and ring are separately
 * inactive, so activating the root alone does not show the ring.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/CirclePreloader.h"
#include "ui/PreloaderScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <cmath>

using namespace eng;
using namespace screenkit;

PreloaderScreen* BuildPreloaderScreen(Transform* parent)
{
    RectTransform* root = Ui("PreloaderScreen", parent);
    Stretch(root);
    root->gameObject()->SetActive(false);
    Image* fader = Img("Fader", root, "");
    Stretch(fader->rectTransform());
    fader->color = Color(0.02f, 0.01f, 0.03f, 0.0f);
    fader->raycastTarget = true;

    RectTransform* circle = Ui("Circle", root);
    Center(circle, {0, 0}, {300, 300});
    auto* group = circle->gameObject()->AddComponent<CanvasGroup>();
    std::vector<Ref<GameObject>> cells;
    for (int i = 0; i < 8; ++i) {
        // Starts at the top and steps 45 degrees clockwise: i = 0 gives (0, 110), i = 2 gives
        // (110, 0). The cells list keeps this order.
        const float a = 3.14159265f * 0.5f - i * 3.14159265f / 4.0f;
        Image* dot = Img("Cell", circle, "particle_glow.png");
        Center(dot->rectTransform(), {std::cos(a) * 110.0f, std::sin(a) * 110.0f}, {70, 70});
        dot->color = kGold;
        cells.emplace_back(dot->gameObject());
    }
    TextLabel* loading = LocText("Loading", circle, "key_loading", 40);
    Center(loading->rectTransform(), {0, -210}, {500, 70});
    circle->gameObject()->SetActive(false);
    auto* indicator = circle->gameObject()->AddComponent<CirclePreloader>();
    indicator->cg = group;
    indicator->activeCells = cells;

    auto* screen = root->gameObject()->AddComponent<PreloaderScreen>();
    screen->backgroundFaderImg = fader;
    screen->isPopup = false;
    screen->preloader = indicator;
    return screen;
}
