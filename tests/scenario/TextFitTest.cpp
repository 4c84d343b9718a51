/*
 * Tours the game's screens in nine languages and measures, in canvas units, what is drawn on them.
 * FitFaults does the measuring: it walks the live scene and puts what it finds in a map keyed by
 * the fault's text, with the screen as value. The test calls it on the start screen, on the
 * screens opened through their Show calls, on the remaining ones switched on by hand, and last on
 * the level in play. A fault does not stop the tour; the map becomes one failure per language at
 * the end.
 */
#include "GameWorld.h"

#include "core/InternetChecker.h"
#include "retention/GiftsScreen.h"
#include "ui/AddTimeScreen.h"
#include "ui/NoInternetBannerSlot.h"
#include "ui/AdsBoosterScreen.h"
#include "ui/BombScreen.h"
#include "ui/DailyHintScreen.h"
#include "ui/FinishScreenV2.h"
#include "ui/FinishScreen.h"
#include "ui/HelpScreen.h"
#include "ui/LifeLoseScreen.h"
#include "ui/LifeRefillScreen.h"
#include "ui/OptionsScreen.h"
#include "ui/RateGameScreen.h"
#include "ui/UIManager.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

using namespace scenario;

namespace {

struct Box {
    float x0, y0, x1, y1;  // canvas units, y up
    // The shared strip must be wider than the slack on both axes, so boxes that merely touch do
    // not count. Spans 0 to 10 and 9.5 to 20 share 0.5, which a slack of 1 forgives.
    bool Overlaps(const Box& o, float slack) const
    {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > slack && std::min(y1, o.y1) - std::max(y0, o.y0) > slack;
    }
};

Box BoxOf(const eng::RectTransform* rt)
{
    // Corner 0 is taken as the lower left and corner 2 as the upper right, which bounds the rect
    // only while it is not rotated.
    eng::Vector3 c[4];
    rt->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

bool Visible(const eng::TextLabel* label)
{
    if (label->text().empty() || label->color.a <= 0.01f) return false;
    // A faded-out group anywhere above hides the label even when its own colour is opaque. Each
    // group is judged on its own; the alphas are not multiplied.
    for (const eng::Transform* t = label->transform(); t; t = t->parent())
        if (const auto* g = t->gameObject()->GetComponent<eng::CanvasGroup>(); g && g->alpha <= 0.01f) return false;
    return true;
}

// The screen a widget belongs to: a popup, or one of the full-screen menus that are not popups.
const eng::Component* ScreenOf(const eng::Component* c)
{
    // The walk starts at the widget's own object and goes up, so the nearest screen wins when one
    // sits inside another.
    for (const eng::Transform* t = c->transform(); t; t = t->parent()) {
        const eng::GameObject* go = t->gameObject();
        if (const eng::Component* s = go->GetComponent<BaseScreen>()) return s;
        if (const eng::Component* s = go->GetComponent<StartPauseScreen>()) return s;
        if (const eng::Component* s = go->GetComponent<GiftsScreen>()) return s;
    }
    // Widgets outside any of these screens get null. Two nulls compare equal in FitFaults, so
    // their labels are still checked against their buttons.
    return nullptr;
}

bool IsAncestor(const eng::Transform* maybeParent, const eng::Transform* t)
{
    // The walk starts at t itself, so a transform counts as its own ancestor.
    for (; t; t = t->parent())
        if (t == maybeParent) return true;
    return false;
}

// The ink of the label's bitmap in canvas units (null box when it drew nothing).
bool InkBox(const eng::TextLabel* label, Box& out)
{
    const auto& tex = label->renderedTexture();
    if (!tex) return false;
    const eng::PixelBuffer& px = tex->pixels();
    // The bounds start inside out, so the first inked pixel sets all four, and a maxX still at -1
    // afterwards means no ink was found.
    int minX = px.width, minY = px.height, maxX = -1, maxY = -1;
    // Only pixels whose fourth channel is above 40 count as ink; fainter ones at the edges of the
    // letters do not widen the box.
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            if (px.At(x, y)[3] > 40) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) return false;
    // The bitmap is in the label's own pixels; the screen it sits on may be scaled.
    const Box box = BoxOf(label->rectTransform());
    const float width = label->rectTransform()->rect().width;
    // Canvas units per bitmap pixel: a rect 200 wide that covers 100 units of canvas gives 0.5. A
    // rect without width falls back to 1 instead of dividing by zero.
    const float k = width > 0.0f ? (box.x1 - box.x0) / width : 1.0f;
    const float top = box.y1 - k * static_cast<float>(label->layout().bitmapTop);  // the bitmap may start above
    // Bitmap rows count downwards while canvas y goes up, so the highest row number gives the
    // lower edge. The + 1 takes in the whole last pixel. With top 500, k 0.5 and ink in rows 4 to
    // 23, the ink reaches from 488 to 498.
    out = {box.x0 + k * minX, top - k * (maxY + 1), box.x0 + k * (maxX + 1), top - k * minY};
    return true;
}

// Floors for a phone 412 CSS pixels wide, in canvas units of the 1080-wide canvas: no text under
// 12 CSS pixels, no control a finger taps under 44.
constexpr float kMinTextSize = 32.0f;
// One CSS pixel is 1080 / 412 = 2.62 canvas units, so 12 of them make 31.5 and 44 make 115.3; both
// floors are rounded up.
constexpr float kMinTapSize = 116.0f;

// Every visible label of the scene: its text fits its box at no less than the text floor, and its
// ink keeps off the buttons of its own screen (a button's own label aside). Every button on screen
// is at least finger-sized.
void FitFaults(eng::GameObject* root, const std::string& where, std::map<std::string, std::string>& out)
{
    const UIManager* ui = UIManager::instance;
    const auto labels = root->GetComponentsInChildren<eng::TextLabel>();
    const auto buttons = root->GetComponentsInChildren<eng::Button>();
    // The level's own buttons count only while no screen covers the level.
    bool screenOpen = false;
    // One active screen is enough to set the flag, which later takes the buttons of the game UI
    // canvas out of the overlap check.
    for (const BaseScreen* screen : root->GetComponentsInChildren<BaseScreen>())
        screenOpen = screenOpen || screen->gameObject()->activeInHierarchy();
    for (const eng::TextLabel* label : labels) {
        if (!Visible(label)) continue;
        // The layout is brought up to date before it is read, so the sizes below belong to the
        // text now in the label.
        label->UpdateLayout(1.0f);
        const eng::TextLayoutResult& layout = label->layout();
        const Box box = BoxOf(label->rectTransform());
        // The name carries the text as well as the object, so one label showing two different
        // texts gives two separate faults. The label needs a parent object here.
        const std::string name = label->gameObject()->parent()->name() + "/" + label->gameObject()->name() + " \"" +
                                 label->text() + "\"";
        std::ostringstream faults;
        Box ink{};
        if (!InkBox(label, ink)) continue;
        // Rounded up, and the width check below allows one unit more: a box of 300.2 counts as 301
        // and takes content up to 302.
        const float boxWidth = std::ceil(label->rectTransform()->rect().width);
        // Brings the font size from the label's own units to canvas units. Size 40 on a label
        // shrunk to 0.75 is really 30, which is under the floor.
        const float scale = boxWidth > 0.0f ? (box.x1 - box.x0) / label->rectTransform()->rect().width : 1.0f;
        if (static_cast<float>(layout.fontSize) * scale < kMinTextSize - 0.5f)
            faults << name << ": set at " << static_cast<float>(layout.fontSize) * scale << ", under the floor of "
                   << kMinTextSize << "\n";
        // Both widths are in the label's own units, so no scale is applied, while the ink test
        // below compares canvas units. Being an else branch, it speaks up only for text that fits
        // in width.
        if (layout.contentWidth > boxWidth + 1.0f)
            faults << name << ": " << layout.contentWidth << " wide at size " << layout.fontSize << " in a box of "
                   << boxWidth << "\n";
        else if (ink.y0 < box.y0 - 1.0f || ink.y1 > box.y1 + 1.0f)
            faults << name << ": ink runs out of its box vertically\n";
        for (const eng::Button* button : buttons) {
            if (!button->gameObject()->activeInHierarchy()) continue;
            // Skips the button a label is the caption of, and also a button placed inside the
            // label's own object; those overlap by design.
            if (IsAncestor(button->transform(), label->transform()) || IsAncestor(label->transform(), button->transform()))
                continue;
            // A button of another screen may lie under this one at the same place on the canvas,
            // which is no collision.
            if (ScreenOf(button) != ScreenOf(label)) continue;
            if (screenOpen && button->gameObject()->GetComponentInParent<eng::Canvas>() == ui->canvasGameUI.Get())
                continue;
            const auto* brt = dynamic_cast<const eng::RectTransform*>(button->transform());
            // The ink is tested rather than the label's box, so the empty margin of a wide box may
            // reach over a button.
            if (brt != nullptr && ink.Overlaps(BoxOf(brt), 1.0f))
                faults << name << ": touches the button " << button->gameObject()->name()
                       << "\n";
        }
        if (!faults.str().empty()) out.emplace(faults.str(), where);  // the first screen it was seen on
    }
    // Art with letters drawn into it is text too: its letters are this share of the picture's height.
    struct LetteredArt {
        const char* file;
        float letterShare;
    };
    // Letters take 34 of the picture's 128 rows. Drawn 100 units high they come to 26.6 and fail;
    // about 118.6 units is the least that passes, given the half unit of tolerance.
    const LetteredArt lettered[] = {{"icon_ad.png", 34.0f / 128.0f}};
    for (const eng::Image* image : root->GetComponentsInChildren<eng::Image>()) {
        if (!image->gameObject()->activeInHierarchy() || !image->sprite || !image->sprite->texture()) continue;
        const std::string& file = image->sprite->texture()->name();
        for (const LetteredArt& art : lettered) {
            // Matches the end of the texture name, whatever path stands before it. The length is
            // tested first because the unsigned subtraction would otherwise wrap round and compare
            // would throw.
            if (file.size() < std::strlen(art.file) || file.compare(file.size() - std::strlen(art.file), std::string::npos, art.file) != 0)
                continue;
            const Box b = BoxOf(image->rectTransform());
            const float letters = (b.y1 - b.y0) * art.letterShare;
            if (letters < kMinTextSize - 0.5f) {
                std::ostringstream fault;
                fault << image->gameObject()->parent()->name() << "/" << image->gameObject()->name() << ": " << art.file
                      << " drawn with letters of " << letters << ", under the floor of " << kMinTextSize << "\n";
                out.emplace(fault.str(), where);
            }
        }
    }
    for (const eng::Button* button : buttons) {
        // A button that cannot be pressed is no tap target and may be small, though the overlap
        // check above still counts it as an obstacle.
        if (!button->gameObject()->activeInHierarchy() || !button->IsInteractable()) continue;
        const auto* brt = dynamic_cast<const eng::RectTransform*>(button->transform());
        if (!brt) continue;
        const Box b = BoxOf(brt);
        // The shorter side decides: a control of 300 x 100 fails although it is wide enough.
        const float side = std::min(b.x1 - b.x0, b.y1 - b.y0);
        if (side < kMinTapSize - 0.5f) {
            std::ostringstream fault;
            fault << button->gameObject()->parent()->name() << "/" << button->gameObject()->name() << ": a control of "
                  << (b.x1 - b.x0) << " x " << (b.y1 - b.y0) << ", under the finger floor of " << kMinTapSize << "\n";
            out.emplace(fault.str(), where);
        }
    }
}

struct Language {
    const char* locale;
    // Used in the screenshot names, in the failure text and as the test's name suffix, so it must
    // be unique and hold only letters, digits and underscores.
    const char* file;
};

class TextFitTest : public GameWorld, public ::testing::WithParamInterface<Language> {
protected:
    // With SEEKCOZY_SCREEN_TOUR_DIR set, each screen checked is saved as <dir>/<language>_<screen>.png.
    void Save(const std::string& name)
    {
        if (const char* dir = std::getenv("SEEKCOZY_SCREEN_TOUR_DIR"))
            session->SaveScreenshot(std::string(dir) + "/" + GetParam().file + "_" + name + ".png");
    }

    void LaunchIn(const char* locale)
    {
        // The locale has to be in the options before the session is made, and the session has to
        // exist before the scene is built, so that the scene comes up in that language.
        eng::HeadlessPlatform::Options options;
        options.locale = eng::LocaleInfo::Parse(locale);
        session = std::make_unique<eng::HeadlessSession>(options);
        root = MainSceneBuilder::BuildMainScene();
    }
};

}  // namespace

// Every screen in every language: no text runs out of its box or into a button, none is set under
// the text floor, and every control is finger-sized.
TEST_P(TextFitTest, EveryScreenKeepsItsTextInsideItsBoxes)
{
    const Language lang = GetParam();
    // The save is written before the launch so that the game starts from it.
    SavedAtLevel(2);
    LaunchIn(lang.locale);
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    Seconds(0.5f);
    std::map<std::string, std::string> faults;
    FitFaults(root, "start_screen", faults);
    Save("start_screen");
    UIManager* ui = UIManager::instance;

    struct Stop {
        const char* name;
        // May be null, in which case the stop is passed over and never opened.
        eng::Component* screen;
        std::function<void()> open;
    };
    // The refill screen has two stops, one per panel type, because the panel decides which texts
    // it shows.
    const Stop stops[] = {
        {"options", ui->optionsScreenUI.Get(), [&] { ui->optionsScreenUI->Show(); }},
        {"help", ui->helpScreenUI.Get(), [&] { ui->helpScreenUI->Show(); }},
        {"life_refill_lives", ui->lifeRefillScreenUI.Get(),
         [] { UIManager::LifeRefillScreenShow(LifeRefillScreenPanelTypes::Lifes, nullptr, nullptr, true, false); }},
        {"life_refill_hints", ui->lifeRefillScreenUI.Get(),
         [] { UIManager::LifeRefillScreenShow(LifeRefillScreenPanelTypes::Hints, nullptr, nullptr, false, false); }},
        {"daily_hint", ui->dailyHintScreen.Get(), [] { UIManager::ShowDailyHintScreen(nullptr); }},
        {"add_time", ui->addTimeScreenUI.Get(), [] { UIManager::AddTimeScreenShow(nullptr); }},
        {"bomb", ui->bombScreenUI.Get(), [] { UIManager::BombScreenShow(nullptr); }},
        {"life_lose", ui->lifeLoseScreenUI.Get(), [] { UIManager::LifeLoseScreenShow(nullptr, nullptr); }},
        {"finish", ui->finishScreenUI.Get(), [] { UIManager::FinishScreenShow(nullptr, nullptr); }},
        {"finish_multiplier", ui->finishScreenV2UI.Get(), [&] { ui->finishScreenV2UI->Show(nullptr, nullptr, nullptr); }},
        {"rate", ui->rateGameScreenUI.Get(), [&] { ui->rateGameScreenUI->Show(nullptr); }},
        {"gifts", ui->giftsScreenUI.Get(), [] { UIManager::ShowGiftsScreen(); }},
    };
    std::set<const eng::Component*> visited;
    auto visit = [&](const char* name, eng::Component* screen) {
        // Null for a screen of another kind; the wait below then asks only that it is active.
        const auto* base = dynamic_cast<const BaseScreen*>(screen);
        // An opening window is still growing towards scale 1. Measured halfway, its text and
        // buttons would come out too small and be reported falsely.
        RunUntil(
            [&] {
                return screen->gameObject()->activeSelf() &&
                       ((base == nullptr) || !base->windowRt || base->windowRt->localScale().x > 0.999f);
            },
            5.0f);
        Seconds(3.0f);  // counters, timers and the finish screens' buttons settle
        FitFaults(root, name, faults);
        Save(name);
        visited.insert(screen);
    };
    for (const Stop& stop : stops) {
        if (!stop.screen) continue;
        stop.open();
        visit(stop.name, stop.screen);
        // Walks a copy, so the loop stays valid whatever switching a popup off does to the list.
        // Clearing them all keeps one stop's popups out of the next stop's measurements.
        for (BaseScreen* open : std::vector<BaseScreen*>(BaseScreen::s_ActivePopups.begin(), BaseScreen::s_ActivePopups.end()))
            open->gameObject()->SetActive(false);
        // The stop's own screen need not be in the popup list, so it is switched off separately.
        stop.screen->gameObject()->SetActive(false);
        Seconds(0.5f);
    }
    // Screens with no stop of their own are shown as they are built, with their fixed texts.
    for (BaseScreen* screen : root->GetComponentsInChildren<BaseScreen>(true)) {
        // Screens already active were measured along with the stops, since FitFaults looks at the
        // whole scene.
        if (visited.contains(screen) || screen->gameObject() == StartPauseScreen::instance->gameObject() ||
            screen->gameObject()->activeSelf())
            continue;
        screen->gameObject()->SetActive(true);
        // No opening runs for a screen switched on by hand, so its window is put at full scale
        // here before it is measured.
        if (screen->windowRt) screen->windowRt->SetLocalScale({1, 1, 1});
        Frames(2);
        FitFaults(root, screen->gameObject()->name(), faults);
        Save(screen->gameObject()->name());
        screen->gameObject()->SetActive(false);
        Frames(1);
    }
    // Screens switched off by hand above leave their entries in the open-popup list.
    BaseScreen::s_ActivePopups.clear();
    // The level in play, with the no-internet banner down over it.
    if (Tap(StartPauseScreen::instance->startContinueBtn.Get()) && RunUntil([] { return Playable(); }, 60.0f)) {
        InternetChecker::ShowWarningPanel("");
        Seconds(1.0f);
        const auto* slot = root->GetComponentInChildren<NoInternetBannerSlot>();
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->InPlay()) << "the level makes room for the banner";
        FitFaults(root, "level_play", faults);
        Save("level_play");
    } else {
        // Recorded without leaving the test, so that the faults gathered so far are still reported
        // below.
        ADD_FAILURE() << "the level did not start";
    }
    std::string all;
    // The map is sorted by fault text, so the report keeps the same order from run to run; each
    // line starts with the screen's name, such as [options].
    for (const auto& [fault, where] : faults) all += "[" + where + "] " + fault;
    if (!all.empty()) ADD_FAILURE() << lang.file << ":\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest,
                         ::testing::Values(Language{"en_US", "en"}, Language{"ru_RU", "ru"}, Language{"ar_EG", "ar"},
                                           Language{"de_DE", "de"}, Language{"fr_FR", "fr"}, Language{"es_ES", "es"},
                                           Language{"it_IT", "it"}, Language{"pt_PT", "pt"}, Language{"pt_BR", "pt_br"}),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.file); });
