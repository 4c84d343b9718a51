/*
 * Builds the window for a lost life: level text, a tinted heart marked "-1", a description, and
 * buttons to retry or close. The LifeLoseScreen component gets the level label and both buttons;
 * the heart and description stay as they are built here.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/LifeLoseScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

LifeLoseScreen* BuildLifeLoseScreen(Transform* parent)
{
    Frame f = MakeFrame("LifeLoseScreen", parent, {900, 1000}, "");
    TextLabel* level = Text("LevelText", f.window, 62, kGold);
    Place(level->rectTransform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -70}, {-100, 110});
    Image* heart = Img("BrokenHeart", f.window, "icon_heart.png");
    Center(heart->rectTransform(), {0, 160}, {300, 300});
    heart->color = Color(0.75f, 0.5f, 0.55f, 1.0f);
    // A child of the heart, so it moves and scales with it.
    TextLabel* minus = Text("Minus", heart->rectTransform(), 80, kInk);
    Center(minus->rectTransform(), {0, -10}, {200, 120});
    minus->SetText("-1");
    TextLabel* descr = LocText("Descr", f.window, "key_lifelose_descr", 44);
    // Two lines of text between the heart and the buttons, clear of both.
    Center(descr->rectTransform(), {0, -60}, {760, 130});
    Button* replay = TextButton("ReplayBtn", f.window, "button_gold.png", "key_retry_btn", {560, 160});
    Place(replay->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {560, 160});
    Button* close = TextButton("CloseBtn", f.window, "button_dark.png", "key_close_btn", {420, 120}, "", kInk);
    Place(close->GetComponent<RectTransform>(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {420, 120});
    auto* screen = f.root->AddComponent<LifeLoseScreen>();
    UseFrame(screen, f, true);
    screen->levelText = level;
    screen->closeBtn = close;
    screen->replayBtn = replay;
    return screen;
}
