#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "LevelHudBuilder.h"

#include "core/InternetChecker.h"
#include "ui/NoInternetBannerSlot.h"

#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

void BuildNoInternetBanner(Transform* parent, InternetChecker* checker, RectTransform* levelTopBar,
                           RectTransform* levelTopBarContent, Camera* levelCamera)
{
    // A strip under the top edge; during a level the slot makes room for it (the top bar moves
    // down, the picture's view gives up the strip) so it hides neither the HUD nor the scene. The
    // watch slides it down from twice its height above and back. It takes no taps either.
    RectTransform* slot = Ui("NoInternetBannerSlot", parent);
    Stretch(slot);
    auto* placer = slot->gameObject()->AddComponent<NoInternetBannerSlot>();
    placer->levelTopBar = levelTopBar;
    placer->levelTopBarContent = levelTopBarContent;
    placer->levelCamera = levelCamera;
    Image* strip = Img("NoInternetBanner", slot, "");
    strip->color = Color(0.78f, 0.2f, 0.17f, 1.0f);
    RectTransform* rt = strip->rectTransform();
    Place(rt, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, 130});
    Image* edge = Img("Edge", rt, "");
    edge->color = Color(0.45f, 0.08f, 0.07f, 1.0f);
    Place(edge->rectTransform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 8});
    Image* icon = Img("Icon", rt, "icon_lock.png");
    Place(icon->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {28, 0}, {96, 96});
    TextLabel* text = LocText("Text", rt, "key_no_internet_panel", 44, kInk);
    Place(text->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {56, 0}, {-170, -24});
    text->horizontalAlign = HorizontalAlign::Center;
    text->autoSize = true;
    text->minFontSize = kMinTextSize;
    text->maxFontSize = 44;
    rt->gameObject()->SetActive(false);
    placer->banner = rt;
    if (checker) {
        checker->banner = rt;
        checker->bannerText = text;
    }
}
