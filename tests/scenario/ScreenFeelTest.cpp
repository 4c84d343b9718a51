// What a player sees and touches on the menus: which screen lies on top, what the pause screen
// says, which rows a finish screen shows, how locked switches look.
#include "GameWorld.h"

#include "core/GlobalGameData.h"
#include "core/InternetChecker.h"
#include "core/ParamGroupTypes.h"
#include "game/HOGamePlayController.h"
#include "localization/LocalizationManager.h"
#include "retention/GiftsScreen.h"
#include "ui/CaseStory.h"
#include "ui/CoinsPanel.h"
#include "ui/FinishScreen.h"
#include "ui/FinishScreenMultiplyPanel.h"
#include "ui/FinishScreenV2.h"
#include "game/BoosterHintBtn.h"
#include "game/gameplay/TutorArrow.h"
#include "game/gameplay/TutorInfoText.h"
#include "game/gameplay/TutorialGameUI.h"
#include "engine/sdk/local/ads/AdNetworkAutoViewer.h"
#include "ui/HelpScreen.h"
#include "ui/LifePanel.h"
#include "ui/NoInternetBannerSlot.h"
#include "ui/OptionsScreen.h"
#include "ui/ToggleBtn.h"
#include "ui/ShopScreen.h"
#include "ui/UIManager.h"

#include "core/FileUtils.h"
#include "engine/core/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelBuffer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace scenario;

namespace {

class ScreenFeelTest : public GameWorld {
protected:
    // With SEEKCOZY_SCREEN_TOUR_DIR set, the screen is saved as <dir>/feel_<name>.png.
    void Save(const std::string& name)
    {
        if (const char* dir = std::getenv("SEEKCOZY_SCREEN_TOUR_DIR"))
            session->SaveScreenshot(std::string(dir) + "/feel_" + name + ".png");
    }
    static eng::Vector3 Corner(const eng::Component* c, int i)
    {
        eng::Vector3 corners[4];
        dynamic_cast<const eng::RectTransform*>(c->transform())->GetWorldCorners(corners);
        return corners[i];
    }
    static float Top(const eng::Component* c) { return Corner(c, 2).y; }
    static float Bottom(const eng::Component* c) { return Corner(c, 0).y; }
    static bool Shown(const eng::Component* c)
    {
        if (!c->gameObject()->activeInHierarchy()) return false;
        for (const eng::Transform* t = c->transform(); t; t = t->parent())
            if (const auto* g = t->gameObject()->GetComponent<eng::CanvasGroup>(); g && g->alpha <= 0.01f) return false;
        return true;
    }
    bool GiftsOpen()
    {
        GiftsScreen* gifts = UIManager::instance->giftsScreenUI.Get();
        return gifts->gameObject()->activeSelf() && gifts->fadeGroup->alpha > 0.999f;
    }
};

// The coins "+" rides over every screen: the shop it opens over the gifts screen takes the taps,
// and Back closes the shop first, leaving the gifts where they were.
TEST_F(ScreenFeelTest, ShopOpenedOverTheGiftsScreenLiesOnTop)
{
    SavedAtLevel(2);
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    UIManager::ShowGiftsScreen();
    ASSERT_TRUE(RunUntil([&] { return GiftsOpen(); }));
    ShopScreen* shop = UIManager::instance->shopScreen.Get();
    for (const char* closeBy : {"close button", "Back"}) {
        SCOPED_TRACE(closeBy);
        ASSERT_TRUE(Tap(UIManager::GetCoinsPanel()->btn.Get()));
        ASSERT_TRUE(RunUntil([&] { return Opened(shop, shop->closeBtn.Get()); }));
        if (std::string(closeBy) == "Back") {
            session->script().Back();
            Frames(2);
        } else {
            ASSERT_TRUE(Tap(shop->closeBtn.Get()));  // a finger on it: hits the shop only if it is on top
        }
        EXPECT_TRUE(RunUntil([&] { return !shop->gameObject()->activeSelf(); }, 3.0f)) << "the shop closes";
        EXPECT_TRUE(GiftsOpen()) << "the gifts screen stays open under it";
    }
}

// The multiplier finish screen with its bar, on every phone shape from 4:3 to 19.5:9: the lives
// and coins panels sit wholly on the screen, above the window's title, and the window's foot stays
// on the screen too.
TEST_F(ScreenFeelTest, MultiplierFinishScreenKeepsThePanelsWholeOnEveryShape)
{
    const int heights[] = {1440, 1620, 1800, 1920, 2160, 2340};  // 4:3, 3:2, 5:3, 16:9, 18:9, 19.5:9
    for (int height : heights) {
        SCOPED_TRACE(height);
        TearDown();
        SetUp();
        GlobalGameData::SetCohortOverride(ParamGroupTypes::FinishScreenWithMultiply_group, 0);
        SavedAtLevel(9);
        eng::HeadlessPlatform::Options options;
        options.height = height;
        session = std::make_unique<eng::HeadlessSession>(options);
        root = MainSceneBuilder::BuildMainScene();
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        FinishScreenV2* screen = FinishScreenV2::s_instance;
        UIManager::FinishScreenShow(nullptr, nullptr);
        ASSERT_TRUE(RunUntil([&] { return Opened(screen, screen->closeBtn.Get()); }, 5.0f));
        ASSERT_TRUE(screen->mMultiplyPanel->gameObject()->activeInHierarchy());
        Seconds(1.0f);  // the panels slide in
        Save("finish_multiplier_" + std::to_string(height));
        const auto* canvas = screen->gameObject()->GetComponentInParent<eng::Canvas>();
        const float canvasTop = Top(canvas);
        const float canvasBottom = Bottom(canvas);
        const eng::Component* title = screen->windowRt->Find("TitlePlate");
        ASSERT_NE(title, nullptr);
        for (const eng::Component* panel : {static_cast<const eng::Component*>(UIManager::GetCoinsPanel()),
                                            static_cast<const eng::Component*>(UIManager::instance->lifePanel.Get())}) {
            EXPECT_LE(Top(panel), canvasTop + 0.5f) << panel->gameObject()->name() << " runs off the top edge";
            EXPECT_GE(Bottom(panel), Top(title) - 0.5f) << panel->gameObject()->name() << " overlaps the window";
        }
        EXPECT_GE(Bottom(screen->windowRt.Get()), canvasBottom) << "the window's foot is on the screen";
    }
}

// A level played without its timer ends on a finish screen without the time row (no "0:00 +0").
TEST_F(ScreenFeelTest, FinishScreensShowTheTimeRowOnlyAfterALevelWithItsTimer)
{
    SavedAtLevel(2);
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    UIManager* ui = UIManager::instance;
    struct Screen {
        BaseScreen* screen;
        eng::TextLabel* timeText;
        eng::TextLabel* starsText;
        std::function<void()> open;
    };
    const Screen screens[] = {
        {ui->finishScreenUI.Get(), ui->finishScreenUI->timerCountText.Get(), ui->finishScreenUI->starsCountText.Get(),
         [&] { ui->finishScreenUI->Show(nullptr, nullptr, nullptr); }},
        {ui->finishScreenV2UI.Get(), ui->finishScreenV2UI->timerCountText.Get(),
         ui->finishScreenV2UI->starsCountText.Get(), [&] { ui->finishScreenV2UI->Show(nullptr, nullptr, nullptr); }},
    };
    for (bool timer : {true, false}) {
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::string(s.screen->gameObject()->name()) + (timer ? " with timer" : " without timer"));
            ui->timerTextPanel->SetActive(timer);
            s.open();
            ASSERT_TRUE(RunUntil([&] { return s.screen->windowRt->localScale().x > 0.999f; }, 5.0f));
            Seconds(1.5f);
            EXPECT_EQ(Shown(s.timeText), timer);
            EXPECT_TRUE(Shown(s.starsText));
            Save(std::string(s.screen->gameObject()->name()) + (timer ? "_timer" : "_no_timer"));
            s.screen->gameObject()->SetActive(false);
            BaseScreen::s_ActivePopups.clear();
            Frames(2);
        }
    }
}

// The start and pause screens tell the level's case; only the pause screen carries a title, "Pause".
TEST_F(ScreenFeelTest, StartAndPauseScreensTellTheCaseAndPauseHasItsTitle)
{
    SavedAtLevel(2);
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    StartPauseScreen* menu = StartPauseScreen::instance;
    std::string scene = GlobalGameData::LevelDifficulty()->GetSceneName();
    for (char& c : scene) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string name = LocalizationManager::GetLocaByKey("key_scene_" + scene + "_name");
    const std::string story = LocalizationManager::GetLocaByKey("key_scene_" + scene + "_story");
    ASSERT_FALSE(name.empty());
    ASSERT_FALSE(story.empty());
    EXPECT_EQ(menu->caseNameText->text(), name);
    EXPECT_EQ(menu->caseStoryText->text(), story);
    EXPECT_TRUE(Shown(menu->caseStoryText.Get()));
    EXPECT_FALSE(Shown(menu->titleText.Get())) << "the start screen has no title plate";
    Save("start");

    ASSERT_TRUE(Tap(menu->startContinueBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return Playable(); }, 60.0f));
    ASSERT_TRUE(Tap(HOGamePlayController::instance->pauseBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    Seconds(0.5f);
    EXPECT_EQ(StartPauseScreen::CurrentType(), StartPauseScreen::ScreenType::Pause);
    EXPECT_TRUE(Shown(menu->titleText.Get()));
    EXPECT_EQ(menu->titleText->text(), LocalizationManager::GetLocaByKey("key_pause_title"));
    EXPECT_EQ(menu->caseNameText->text(), name) << "the paused level's own case";
    Save("pause");
}

// Sounds and music are locked off: their switches carry a padlock, grey out, dim their labels and
// ignore taps; the live switches look and act live.
TEST_F(ScreenFeelTest, LockedSwitchesLookLockedAndLiveOnesLive)
{
    SavedAtLevel(2);
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    OptionsScreen* options = UIManager::instance->optionsScreenUI.Get();
    options->Show();
    ASSERT_TRUE(RunUntil([&] { return Opened(options, options->okBtn.Get()); }));
    Frames(2);
    Save("options");
    struct Row {
        ToggleBtn* toggle;
        bool locked;
    };
    const Row rows[] = {{options->soundsToggle.Get(), true}, {options->musicToggle.Get(), true},
                        {options->vibroToggle.Get(), false}, {options->timerToggle.Get(), false}};
    for (const Row& row : rows) {
        ToggleBtn* t = row.toggle;
        SCOPED_TRACE(t->transform()->parent()->gameObject()->name());
        eng::Button* shown = t->IsOn() ? t->OnBtn.Get() : t->OffBtn.Get();
        ASSERT_TRUE(shown->gameObject()->activeInHierarchy());
        ASSERT_NE(t->lockedMark.Get(), nullptr);
        EXPECT_EQ(t->lockedMark->activeInHierarchy(), row.locked) << "padlock";
        const auto* art = dynamic_cast<const eng::Graphic*>(shown->targetGraphic.Get());
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->color.a < 0.9f, row.locked) << "greyed out";
        EXPECT_EQ(t->label->color.a < 0.9f, row.locked) << "label dimmed";
        const bool before = t->IsOn();
        ASSERT_TRUE(Tap(shown));
        EXPECT_EQ(t->IsOn() != before, !row.locked) << "a tap flips only a live switch";
        if (!row.locked) Tap(t->IsOn() ? t->OnBtn.Get() : t->OffBtn.Get());  // back as it was
    }
}

// A right-to-left language reads the screens from the right: the lives and coins panels swap
// sides, option labels stand right of their switches, the level HUD mirrors, help texts hug the
// right edge. Left-to-right languages keep the built layout.
TEST_F(ScreenFeelTest, RightToLeftLanguagesMirrorTheLayout)
{
    for (const char* locale : {"en_US", "ar_EG"}) {
        SCOPED_TRACE(locale);
        TearDown();
        SetUp();
        SavedAtLevel(2);
        eng::HeadlessPlatform::Options options;
        options.locale = eng::LocaleInfo::Parse(locale);
        session = std::make_unique<eng::HeadlessSession>(options);
        root = MainSceneBuilder::BuildMainScene();
        const bool rtl = std::string(locale) == "ar_EG";
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        UIManager* ui = UIManager::instance;
        OptionsScreen* opts = ui->optionsScreenUI.Get();
        auto centreX = [](const eng::Component* c) { return (Corner(c, 0).x + Corner(c, 2).x) * 0.5f; };
        struct Probe {
            const char* what;
            const eng::Component* firstInReading;  // left of the other in a left-to-right language
            const eng::Component* other;
        };
        const eng::Component* helpText = ui->helpScreenUI->windowRt->Find("Step1/Text");
        const eng::Button* pause = HOGamePlayController::instance->pauseBtn.Get();
        ASSERT_NE(helpText, nullptr);
        const Probe probes[] = {
            {"lives panel and coins panel", ui->lifePanel.Get(), UIManager::GetCoinsPanel()},
            {"option label and its switch", opts->soundsToggle->label.Get(), opts->soundsToggle.Get()},
            {"help step picture and its text", ui->helpScreenUI->windowRt->Find("Step1/Icon"), helpText},
            {"level number and pause button", pause->transform()->parent()->Find("LevelText"), pause},
        };
        for (const Probe& p : probes) {
            if (!p.firstInReading) {
                ADD_FAILURE() << p.what << ": not found";
                continue;
            }
            EXPECT_EQ(centreX(p.firstInReading) > centreX(p.other), rtl) << p.what;
        }
        const auto* text = helpText->gameObject()->GetComponent<eng::TextLabel>();
        EXPECT_EQ(text->horizontalAlign, rtl ? eng::HorizontalAlign::Right : eng::HorizontalAlign::Left)
            << "help texts start at the reading side";
        opts->Show();
        ASSERT_TRUE(RunUntil([&] { return Opened(opts, opts->okBtn.Get()); }));
        Save(std::string("options_") + locale);
    }
}

// The tutorial's explanation bubble keeps its words clear of its rim in every language: a longer
// text makes the bubble taller instead of running into the edge.
TEST_F(ScreenFeelTest, TutorialBubbleKeepsItsTextClearOfTheRim)
{
    for (const char* locale : {"en_US", "de_DE", "ru_RU", "fr_FR", "ar_EG"}) {
        SCOPED_TRACE(locale);
        TearDown();
        SetUp();
        SavedAtLevel(2);
        eng::HeadlessPlatform::Options options;
        options.locale = eng::LocaleInfo::Parse(locale);
        session = std::make_unique<eng::HeadlessSession>(options);
        root = MainSceneBuilder::BuildMainScene();
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        TutorInfoText* bubble = root->GetComponentInChildren<TutorInfoText>(true);
        ASSERT_NE(bubble, nullptr);
        for (const char* key : {"key_tutor_hint", "key_tutor_silhouette", "key_tutor_bomb"}) {
            SCOPED_TRACE(key);
            bubble->Show(key, {0, 0}, {0, 0}, nullptr);
            Seconds(1.0f);
            const eng::TextLabel* label = bubble->mInfoText.Get();
            label->UpdateLayout(1.0f);
            const auto* box = dynamic_cast<const eng::RectTransform*>(label->transform());
            const auto* rim = dynamic_cast<const eng::RectTransform*>(bubble->transform());
            EXPECT_LE(label->layout().contentHeight, box->rect().height + 0.5f) << "the lines stay inside the padding";
            EXPECT_LE(label->layout().contentWidth, box->rect().width + 0.5f);
            EXPECT_GE(rim->rect().height - box->rect().height, 60.0f) << "padding above and below";
            EXPECT_GE(rim->rect().width - box->rect().width, 60.0f) << "padding left and right";
            Save(std::string("tutor_") + locale + "_" + key);
            bubble->gameObject()->SetActive(false);
        }
    }
}

// The no-internet banner during a level takes room of its own: the top bar moves below it and the
// picture's view starts below it too, so it covers neither; when it has gone, both are back.
// Over a menu it simply lies at the top edge.
TEST_F(ScreenFeelTest, NoInternetBannerNeverCoversTheLevelHudOrPicture)
{
    SavedAtLevel(2);
    Launch();
    ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
    auto* slot = root->GetComponentInChildren<NoInternetBannerSlot>();
    ASSERT_NE(slot, nullptr);
    eng::Camera* picture = UIManager::instance->gameCamera.Get();
    const auto* canvas = slot->gameObject()->GetComponentInParent<eng::Canvas>();
    const float canvasHeight = Top(canvas) - Bottom(canvas);

    InternetChecker::ShowWarningPanel("");
    Seconds(1.0f);
    EXPECT_FALSE(slot->InPlay());
    EXPECT_NEAR(Top(slot->banner.Get()), Top(canvas) - 24.0f, 1.0f) << "over the menu, at the top edge";
    Seconds(5.0f);

    ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return Playable(); }, 60.0f));
    const eng::RectTransform* bar = slot->levelTopBarContent.Get();
    const float barTopBefore = Top(bar);
    EXPECT_FLOAT_EQ(picture->rect.height, 1.0f);
    InternetChecker::ShowWarningPanel("");
    Seconds(1.0f);
    Save("banner_in_level");
    ASSERT_TRUE(slot->InPlay());
    const float bannerBottom = Bottom(slot->banner.Get());
    EXPECT_LE(Top(bar), bannerBottom + 0.5f) << "the top bar sits below the banner";
    // The picture's view, in canvas units from the bottom: it ends below the banner.
    const float viewTop = Bottom(canvas) + picture->rect.height * canvasHeight;
    EXPECT_LE(viewTop, bannerBottom + 0.5f) << "the picture is drawn below the banner";
    EXPECT_GT(picture->rect.height, 0.85f) << "and only the banner's strip is given up";
    Seconds(5.0f);  // the banner goes again
    EXPECT_FALSE(slot->banner->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(picture->rect.height, 1.0f);
    EXPECT_NEAR(Top(bar), barTopBefore, 0.5f);
}

// The hint tutorial's explanation stands beside the hint button, on the side towards the middle of
// the screen, in both reading directions (the button changes sides in a right-to-left language).
TEST_F(ScreenFeelTest, HintTutorialExplainsBesideTheButtonInBothReadingDirections)
{
    for (const char* locale : {"en_US", "ar_EG"}) {
        SCOPED_TRACE(locale);
        TearDown();
        SetUp();
        SavedAtLevel(3);  // the level that teaches the hint
        eng::HeadlessPlatform::Options options;
        options.locale = eng::LocaleInfo::Parse(locale);
        session = std::make_unique<eng::HeadlessSession>(options);
        root = MainSceneBuilder::BuildMainScene();
        eng::AdNetworkAutoViewer::Attach(1, {0.0, 0.0});
        ASSERT_TRUE(RunUntil([] { return MenuLive(); }));
        ASSERT_TRUE(Tap(StartPauseScreen::instance->startContinueBtn.Get()));
        TutorialGameUI* tutorial = root->GetComponentInChildren<TutorialGameUI>(true);
        ASSERT_TRUE(RunUntil([&] { return tutorial->arrow->gameObject()->activeSelf(); }, 60.0f));
        Seconds(1.0f);
        Save(std::string("hint_tutorial_") + locale);
        const eng::Component* hint = UIManager::GetBoosterHintBtn();
        const eng::Component* info = tutorial->infoText.Get();
        const auto* canvas = hint->gameObject()->GetComponentInParent<eng::Canvas>();
        const float middle = (Corner(canvas, 0).x + Corner(canvas, 2).x) * 0.5f;
        const float hintX = (Corner(hint, 0).x + Corner(hint, 2).x) * 0.5f;
        const float infoX = (Corner(info, 0).x + Corner(info, 2).x) * 0.5f;
        EXPECT_EQ(hintX > middle, std::string(locale) == "en_US") << "the button's side";
        EXPECT_LT(std::abs(infoX - middle), std::abs(hintX - middle)) << "the explanation leans to the middle";
        const bool apart = Corner(info, 0).x >= Corner(hint, 2).x - 0.5f || Corner(info, 2).x <= Corner(hint, 0).x + 0.5f ||
                           Corner(info, 0).y >= Corner(hint, 2).y - 0.5f;
        EXPECT_TRUE(apart) << "the explanation keeps off the button";
        // The spotlight lights the button's surroundings: just above it is brighter than the same
        // height on the far side of the screen.
        const eng::PixelBuffer frame = session->Capture();
        const float k = static_cast<float>(frame.width) / (Corner(canvas, 2).x - Corner(canvas, 0).x);
        const int y = frame.height - 1 - static_cast<int>((Corner(hint, 2).y + 30.0f) * k);
        auto luma = [&](int x) {
            const std::uint8_t* p = frame.At(std::clamp(x, 0, frame.width - 1), std::clamp(y, 0, frame.height - 1));
            return p[0] * 0.3f + p[1] * 0.59f + p[2] * 0.11f;
        };
        const int x = static_cast<int>(hintX * k);
        EXPECT_GT(luma(x), luma(frame.width - 1 - x) + 10.0f) << "lit around the button";
    }
}

// Every scene the game ships can be told on the menus, in every language; a scene whose strings
// are missing falls back to its bundle's own line.
TEST_F(ScreenFeelTest, EverySceneHasANameAndAStory)
{
    const char* scenes[] = {"kitchen", "library", "garage", "hotelroom", "office", "alley", "attic",
                            "traincompartment", "greenhouse", "museumhall", "motelbathroom", "harbourwarehouse",
                            "diner", "pawnshop", "laboratory", "dressingroom", "winecellar", "barbershop",
                            "toyshop", "huntingcabin"};
    for (const char* scene : scenes) {
        const CaseStory fromBundle = CaseStory::FromBundle(scene);
        EXPECT_FALSE(fromBundle.name.empty()) << scene;
        EXPECT_FALSE(fromBundle.story.empty()) << scene;
        const CaseStory told = CaseStory::ForScene(scene);
        EXPECT_FALSE(told.name.empty()) << scene;
        EXPECT_FALSE(told.story.empty()) << scene;
    }
    // A scene added after the strings were written (here a copy of the kitchen's bundle among the
    // downloaded ones) is told with its bundle's own title and line, and the log says so once.
    const std::string dlc = FileUtils::GetDLCPathBundles().substr(std::string("file://").size());
    std::filesystem::create_directories(dlc + "crimescenes");
    std::filesystem::copy_file(eng::Paths::Join(eng::Paths::ContentDir(), "bundles/crimescenes/kitchen"),
                               dlc + "crimescenes/casefixture", std::filesystem::copy_options::overwrite_existing);
    eng::LogCapture log(true);
    const CaseStory kitchen = CaseStory::FromBundle("kitchen");
    for (int i = 0; i < 2; ++i) {
        const CaseStory added = CaseStory::ForScene("casefixture");
        EXPECT_EQ(added.name, kitchen.name);
        EXPECT_EQ(added.story, kitchen.story);
    }
    EXPECT_EQ(log.Count("[CaseStory] no strings for the scene casefixture"), 1);
    EXPECT_EQ(CaseStory::TitleFromRootName("TrainCompartment"), "Train Compartment");
    EXPECT_EQ(CaseStory::TitleFromRootName("Diner"), "Diner");
    const CaseStory none = CaseStory::ForScene("no_such_scene");
    EXPECT_TRUE(none.name.empty() && none.story.empty());
}

}  // namespace
