// The HUD widgets' rules that players notice: combo points, the timer flash, the booster lock,
// the zoom read-out, the camera limits, the screen-shape pick.
#include "LevelTestWorld.h"

#include "game/CamZoomInfo.h"
#include "game/StarsScoreText.h"
#include "game/TimerText.h"
#include "ui/GlowText.h"
#include "ui/ManualScaler.h"

namespace {
// Adds nothing to the base, which sets up the world the tests share; it only gives them a suite
// name of their own.
class HudRulesTest : public LevelTestWorld
{
};
} // namespace

TEST_F(HudRulesTest, ComboPointsFollowTheMultiplierAndItsFiveSecondSteps)
{
    struct Step
    {
        float waitBefore; // seconds of play before the event
        bool miss;
        int points;       // expected for a find
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    // A find pays 5 times the multiplier. After three quick finds the next would pay 20, but
    // eleven seconds hold two full five-second steps, so x4 falls to x2 and pays 10. Six seconds
    // cost one step, and a miss goes straight back to x1. The 0 beside a miss is not checked.
    const std::vector<Case> cases = {
        {"five quick finds", {{0, false, 5}, {1, false, 10}, {1, false, 15}, {1, false, 20}, {1, false, 25}}},
        {"a find after six seconds", {{0, false, 5}, {6, false, 5}}},
        {"eleven seconds at x4", {{0, false, 5}, {1, false, 10}, {1, false, 15}, {11, false, 10}}},
        {"a miss at x5", {{0, false, 5}, {1, false, 10}, {1, false, 15}, {1, false, 20}, {1, true, 0}, {0, false, 5}}},
    };
    for (const Case& c : cases) {
        // Each case expects 5 from its first find, so the multiplier of the case before must be
        // gone.
        combo->ResetAll();
        combo->StartGame();
        for (const Step& s : c.steps) {
            Seconds(s.waitBefore);
            if (s.miss)
                combo->FailedMatch();
            else
                EXPECT_EQ(combo->CorrectMatch(), s.points) << c.name;
        }
    }
    // Hidden by the configuration, still counting.
    combo->ResetAll();
    combo->StartGame();
    EXPECT_EQ(combo->CorrectMatch(), 5);
    EXPECT_EQ(combo->CorrectMatch(), 10);
}

TEST_F(HudRulesTest, TimerFlashesRedOnlyForDropsOfFourOrMore)
{
    auto* go = eng::GameObject::Create("Timer", canvas->transform());
    go->AddComponent<eng::RectTransform>();
    auto* label = eng::GameObject::Create("Text", go)->AddComponent<eng::TextLabel>();
    auto* glow = go->AddComponent<GlowText>();
    glow->mainText = label;
    auto* timer = go->AddComponent<TimerText>();
    timer->text = glow;
    struct Case
    {
        int from, to;
        bool flash;
        const char* text;
    };
    // Drops of 5 flash, drops of 1 and 3 do not. The 95 to 90 case also covers a text with a full
    // minute in it.
    const Case cases[] = {{40, 35, true, "0:35"}, {40, 39, false, "0:39"}, {40, 37, false, "0:37"}, {95, 90, true, "1:30"},
                          {6, 5, false, "0:05"}};
    for (const Case& c : cases) {
        GlobalGameData::SetTimer(c.from);
        // Setting the start value can itself be a large drop, as from 90 to 6 before the last
        // case. The wait lets that flash end, or the flag would still be set when the small drop
        // is checked.
        Seconds(1.2f);
        GlobalGameData::SetTimer(c.to);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(timer->mIsDeltaAnim, c.flash) << c.from << " -> " << c.to;
        // The text and the flag are checked right after the call, but the colour needs a few
        // frames to show the flash.
        Frames(4);
        if (c.flash) {
            EXPECT_GT(label->color.r - label->color.g, 0.3f) << "red while flashing";
        } else {
            EXPECT_EQ(label->color, timer->defColor);
        }
    }
}

// The next level's first frame shows its own stars (0), not the last level's score.
TEST_F(HudRulesTest, StarsLabelShowsTheNewLevelsValueBeforeItsFirstFind)
{
    auto* go = eng::GameObject::Create("Stars", canvas->transform());
    go->AddComponent<eng::RectTransform>();
    auto* label = eng::GameObject::Create("Text", go)->AddComponent<eng::TextLabel>();
    auto* glow = go->AddComponent<GlowText>();
    glow->mainText = label;
    auto* stars = go->AddComponent<StarsScoreText>();
    stars->starsText = glow;
    GlobalGameData::StarsScoreReset();
    GlobalGameData::StarsScoreIncrease(75);
    // No frame is run in this test, so the label has to follow the score within the call that
    // changes it.
    EXPECT_EQ(label->text(), "75");
    GlobalGameData::LevelIncrease();
    GlobalGameData::StarsScoreReset();  // the next level's set-up
    EXPECT_EQ(label->text(), "0");
    GlobalGameData::StarsScoreIncrease(5);
    EXPECT_EQ(label->text(), "5");
}

TEST_F(HudRulesTest, BoosterLockIsSharedByItsOwners)
{
    struct Case
    {
        int startLock;
        std::vector<bool> calls;
        bool usable;
    };
    // The results fit a count of locks where false adds one and true takes one away, with the
    // button usable at zero or below. The first case goes 0, 1, 2, 1 and stays locked, since one
    // owner has not released it; the second goes from -1 to 0 and is usable.
    const Case cases[] = {
        {0, {false, false, true}, false},
        {-1, {false}, true},
        {0, {false, true}, true},
        {0, {true}, true},
    };
    for (const Case& c : cases) {
        hint->lockCounter = c.startLock;
        for (bool enable : c.calls)
            hint->EnableBtn(enable);
        EXPECT_EQ(hint->btn->interactable, c.usable) << "from " << c.startLock;
    }
    // The badge: a count, or the ad panel at zero.
    auto* counter = eng::GameObject::Create("Counter", hint->gameObject());
    auto* ads = eng::GameObject::Create("Ads", hint->gameObject());
    hint->counterPanel = counter;
    hint->adsPanel = ads;
    hint->onCountChanged(0);
    EXPECT_TRUE(ads->activeSelf());
    EXPECT_FALSE(counter->activeSelf());
    hint->onCountChanged(3);
    EXPECT_FALSE(ads->activeSelf());
    EXPECT_TRUE(counter->activeSelf());
}

TEST_F(HudRulesTest, CameraLimitsAndZoomReadout)
{
    PlayLevel(4);
    HOGameCam* cam = HOGameCam::Instance;
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->camMinY(), cam->cameraCenterY) << "no vertical pan at the default size";
    EXPECT_FLOAT_EQ(cam->camMaxY(), cam->cameraCenterY);

    // Zoomed x2 with the picture centred on 384 and no shift: y between 192 and 576.
    cam->cameraCenterY = 384;
    cam->cameraDefSize = 384;
    cam->yAdd = 0;
    cam->newSize = 192;
    // The room to pan is the default size less the current one, 384 - 192 = 192, on either side of
    // the centre: 384 - 192 = 192 and 384 + 192 = 576.
    EXPECT_FLOAT_EQ(cam->camMinY(), 192);
    EXPECT_FLOAT_EQ(cam->camMaxY(), 576);
    cam->newCamPos = {cam->cameraCenterX, 9999, 0};
    cam->ClampNewPos();
    EXPECT_FLOAT_EQ(cam->newCamPos.y, 576);

    auto* label = eng::GameObject::Create("Zoom", canvas->transform())->AddComponent<eng::TextLabel>();
    auto* info = eng::GameObject::Create("ZoomInfo", canvas->transform())->AddComponent<CamZoomInfo>();
    info->zoomText = label;
    struct Case
    {
        float size;
        bool shown;
        const char* text;
    };
    // The read-out is the default size, set to 384 above, over the current size. 384 / 256 gives
    // 150%, and 384 / 192.4 is about 199.6%, shown as 199% because it is cut and not rounded.
    for (const Case c : {Case{384, false, ""}, Case{256, true, "150%"}, Case{192.4f, true, "199%"}}) {
        gameCam->orthographicSize = c.size;
        // The size is set directly on the camera, so the event is raised by hand to make the
        // read-out update.
        HOGameCam::OnCamPosChangedEvent.Invoke();
        EXPECT_EQ(label->gameObject()->activeSelf(), c.shown) << c.size;
        if (c.shown) {
            EXPECT_EQ(label->text(), c.text);
        }
    }
}

TEST_F(HudRulesTest, ZoomOutAtTheDefaultSizeAnswersAtOnce)
{
    PlayLevel(4);
    HOGameCam* cam = HOGameCam::Instance;
    int moves = 0;
    HOGameCam::OnCamPosChangedEvent.Add(this, [&] { ++moves; });
    bool called = false;
    cam->ZoomOut([&] { called = true; });
    // No frame is run after ZoomOut, so the callback has to come from inside the call.
    EXPECT_TRUE(called);
    EXPECT_EQ(moves, 0);
    // The handler holds a reference to the local counter, so it must be removed before the test
    // returns.
    HOGameCam::OnCamPosChangedEvent.Remove(this);
}

TEST_F(HudRulesTest, ManualScalerPicksTheNearestScreenShape)
{
    auto* go = eng::GameObject::Create("Scaled", canvas->transform());
    // Kept inactive while the multipliers are filled in, so that activation further down applies
    // the finished values.
    go->SetActive(false);
    auto* scaler = go->AddComponent<ManualScaler>();
    scaler->Ratio_19_5_x_9.ScaleMultiplierKoeff = 0.8f;
    scaler->Ratio_16_x_9.ScaleMultiplierKoeff = 1.1f;
    // Addresses are compared, which tells the entries apart even when their values are equal. 2340
    // / 1080 is exactly 19.5:9, while 1.0 matches no shape and falls to the nearest, 4:3.
    EXPECT_EQ(&scaler->Pick(2340.0f / 1080.0f), &scaler->Ratio_19_5_x_9);
    EXPECT_EQ(&scaler->Pick(1920.0f / 1080.0f), &scaler->Ratio_16_x_9);
    EXPECT_EQ(&scaler->Pick(1.0f), &scaler->Ratio_4_x_3);
    // An upright 1080 x 1920 screen counts as 16:9, long side over short, hence the 1.1 set above.
    go->SetActive(true); // 1080 x 1920 here
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.1f);
}
