/*
 * Builds the widget tree of one screen in code and hands it back hidden. Under the root come the
 * backdrop, a content group holding the board, texts and buttons, and a confetti layer. The
 * widgets are made and placed first. The StartPauseScreen component is added last and given
 * pointers to those it works with, so a widget added here stays unknown to the screen until it is
 * also assigned at the end.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "retention/StartPauseScreenGiftsBtn.h"
#include "ui/NoAdsBtnController.h"
#include "ui/StartPauseScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

using namespace eng;
using namespace screenkit;

// Returns the component, not the transform. Nothing here turns the root back on, so the caller
// receives an inactive screen.
StartPauseScreen* BuildStartPauseScreen(Transform* parent)
{
    RectTransform* root = Ui("StartPauseScreen", parent);
    Stretch(root);
    root->gameObject()->SetActive(false);
    auto* group = root->gameObject()->AddComponent<CanvasGroup>();

    Image* back = Img("Backdrop", root, "");
    Stretch(back->rectTransform());
    // Alpha 0.96 lets about 4% of whatever is behind the screen show through.
    back->color = Color(0.1f, 0.07f, 0.1f, 0.96f);
    back->raycastTarget = true;

    RectTransform* content = Ui("Content", root);
    Stretch(content);
    // Only the content group goes through this fit; the backdrop and the confetti hang from the
    // root and keep its full stretch.
    FitBelowPanels(content, 0.96f);

    // A case board in the middle: the magnifier over a warm plate, the case's name and its story.
    Image* plate = Img("Board", content, "panel.png", {48, 48, 48, 48});
    Center(plate->rectTransform(), {0, 190}, {860, 820});
    plate->color = Color(0.36f, 0.24f, 0.2f, 1.0f);
    Image* inner = Img("BoardInner", plate->rectTransform(), "panel_inner.png", {30, 30, 30, 30});
    // Anchored to all four corners, so the negative size is an inset of 40 on each side: the 860
    // by 820 board leaves an inner plate of 780 by 740.
    Place(inner->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
    inner->color = Color(0.16f, 0.11f, 0.12f, 0.95f);
    Image* glow = Img("Glow", plate->rectTransform(), "particle_glow.png");
    Center(glow->rectTransform(), {0, 170}, {460, 460});
    glow->color = Color(1.0f, 0.8f, 0.45f, 0.55f);
    Image* lens = Img("Magnifier", plate->rectTransform(), "icon_hint.png");
    Center(lens->rectTransform(), {0, 175}, {290, 290});
    for (int i = 0; i < 3; ++i) {
        Image* star = Img("Star", plate->rectTransform(), "icon_star.png");
        // The stars stand at x -110, 0 and 110, which leaves gaps of 30 between 80-wide pictures.
        // Their lower edge at -360 stays 10 above the inner plate's bottom at -370.
        Center(star->rectTransform(), {-110.0f + 110.0f * i, -320}, {80, 80});
    }
    TextLabel* caseName = Text("CaseName", plate->rectTransform(), 58, kGold);
    Center(caseName->rectTransform(), {0, -22}, {740, 100});  // tall enough for Arabic line heights
    caseName->wrap = false;
    TextLabel* caseStory = Text("CaseStory", plate->rectTransform(), 40, kInk, false);
    // The boxes are stacked tightly: the name ends at y -72, the story runs from -75 to -265 and
    // the stars begin at -280. Making one taller means moving its neighbours.
    Center(caseStory->rectTransform(), {0, -170}, {740, 190});
    caseStory->minFontSize = 32;

    // The title plate over the board's top edge, shown while a level is paused.
    Image* titlePlate = Img("TitlePlate", plate->rectTransform(), "button_gold.png", {40, 40, 40, 40});
    // Anchored to the middle of the board's top edge with a centred pivot, so the plate straddles
    // it: 54 units above and 66 below.
    Place(titlePlate->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -6}, {560, 120});
    TextLabel* title = Text("Title", titlePlate->rectTransform(), 54, kDarkInk);
    Place(title->rectTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 4}, {-40, -20});
    titlePlate->gameObject()->SetActive(false);

    TextLabel* descr = Text("Descr", content, 54, kInk);
    Center(descr->rectTransform(), {0, -310}, {900, 110});
    descr->gameObject()->SetActive(false);

    Button* play = TextButton("PlayBtn", content, "button_gold.png", "", {720, 190});
    Center(play->GetComponent<RectTransform>(), {0, -430}, {720, 190});
    // The label is looked up by its child name, so this line depends on TextButton calling it
    // Label. The caption starts empty and the screen gets the label as startContinueBtnText.
    TextLabel* playText = play->GetComponent<RectTransform>()->Find("Label")->gameObject()->GetComponent<TextLabel>();
    playText->fontSize = 76;
    // The upper limit is raised together with the size so that the two agree.
    playText->maxFontSize = 76;

    Button* options = IconButton("OptionsBtn", content, "button_dark.png", "icon_options.png", 170, 110);
    // The four round buttons share one row, 220 apart from x -330 to 330. At 170 wide that leaves
    // gaps of 50, so a fifth button needs new positions for all.
    Center(options->GetComponent<RectTransform>(), {-330, -640}, {170, 170});
    Button* help = IconButton("HelpBtn", content, "button_dark.png", "icon_help.png", 170, 110);
    Center(help->GetComponent<RectTransform>(), {-110, -640}, {170, 170});
    Button* gift = IconButton("GiftBtn", content, "button_dark.png", "icon_gift.png", 170, 110);
    Center(gift->GetComponent<RectTransform>(), {110, -640}, {170, 170});
    TextLabel* giftCountdown = Text("Countdown", gift->GetComponent<RectTransform>(), 34, kInk);
    // The top pivot on the button's bottom edge hangs the countdown 6 units below the button.
    Place(giftCountdown->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -6}, {240, 50});
    Image* giftAttention = Img("Attention", gift->GetComponent<RectTransform>(), "icon_star.png");
    // Centred 18 units inside the top right corner, the 70-wide star sticks out 17 past both
    // edges.
    Place(giftAttention->rectTransform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-18, -18}, {70, 70});
    auto* giftClock = gift->gameObject()->AddComponent<StartPauseScreenGiftsBtn>();
    // The component's references are filled in while the root is still inactive, before the screen
    // can be shown.
    giftClock->countdownText = giftCountdown;
    giftClock->btn = gift;
    giftClock->attentionIcon = giftAttention->gameObject();
    Button* noAds = IconButton("NoAdsBtn", content, "button_dark.png", "icon_noads.png", 170, 110);
    Center(noAds->GetComponent<RectTransform>(), {330, -640}, {170, 170});
    noAds->gameObject()->AddComponent<NoAdsBtnController>();

    RectTransform* confetti = Ui("Confetti", root);
    Stretch(confetti);
    const char* pieces[] = {"confetti_gold.png", "confetti_red.png", "confetti_teal.png", "confetti_white.png"};
    for (int i = 0; i < 16; ++i) {
        Image* bit = Img("Bit", confetti, pieces[i % 4]);
        // Columns run evenly from x -480 to 480, while i * 7 % 9 scatters the heights without a
        // random source: the first three bits sit at 700, 441 and 515, and none falls below 404.
        // The layout is therefore the same on every build.
        Center(bit->rectTransform(), {-480.0f + 64.0f * i, 700.0f - 37.0f * ((i * 7) % 9)}, {40, 40});
    }
    confetti->gameObject()->SetActive(false);

    auto* screen = root->gameObject()->AddComponent<StartPauseScreen>();
    screen->startContinueBtn = play;
    screen->optionsBtn = options;
    screen->helpBtn = help;
    screen->noAdsBtn = noAds;
    screen->giftBtn = gift;
    screen->startContinueBtnText = playText;
    screen->descrText = descr;
    screen->confettiGO = confetti->gameObject();
    screen->cg = group;
    screen->titlePlate = titlePlate->gameObject();
    screen->titleText = title;
    screen->caseNameText = caseName;
    screen->caseStoryText = caseStory;
    return screen;
}
