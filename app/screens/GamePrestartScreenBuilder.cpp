/*
 * Builds the loading splash: a backdrop, a glow with a magnifier over it, a loading text and a
 * progress bar. Unlike the window builders it takes no parent and uses no frame, but makes a root
 * object with its own canvas. The result is returned inactive, so the caller has to switch it on.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/GamePrestartScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

GamePrestartScreen* BuildGamePrestartScreen()
{
    GameObject* go = GameObject::Create("GamePrestartScreen");
    // Switched off before anything is added, so the splash is not active while half built.
    go->SetActive(false);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    // A high order, meant to keep the splash above canvases with a lower one.
    canvas->sortOrder = 1000;
    go->AddComponent<CanvasScaler>();
    auto* group = go->AddComponent<CanvasGroup>();
    RectTransform* root = go->GetComponent<RectTransform>();

    Image* back = Img("Back", root, "");
    Stretch(back->rectTransform());
    // The backdrop fills the root and catches taps, so they do not fall through to what lies
    // behind.
    back->raycastTarget = true;
    Image* glow = Img("Glow", root, "particle_glow.png");
    Center(glow->rectTransform(), {0, 120}, {760, 760});
    glow->color = Color(1.0f, 0.78f, 0.45f, 0.6f);
    Image* lens = Img("Magnifier", root, "icon_hint.png");
    Center(lens->rectTransform(), {0, 120}, {440, 440});
    TextLabel* loading = LocText("Loading", root, "key_loading", 48, Color(0.95f, 0.9f, 0.82f, 1.0f));
    Center(loading->rectTransform(), {0, -300}, {700, 80});

    Image* track = Img("Progress", root, "bar_back.png", {12, 12, 12, 12});
    Center(track->rectTransform(), {0, -400}, {760, 44});
    Image* fill = Img("Fill", track->rectTransform(), "bar_fill.png", {10, 10, 10, 10});
    Stretch(fill->rectTransform());
    auto* slider = track->gameObject()->AddComponent<Slider>();
    // The slider only displays progress; the player cannot drag it.
    slider->interactable = false;
    slider->fillRect = fill->rectTransform();

    auto* splash = go->AddComponent<GamePrestartScreen>();
    splash->BackColor = Color(0.12f, 0.08f, 0.11f, 1.0f);
    splash->cg = group;
    splash->backImg = back;
    splash->progressSlider = slider;
    return splash;
}
