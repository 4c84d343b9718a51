// The level-finish report a won level sends: progress, wrong-tap rate, scores, the most mis-tapped items.
#include "LevelTestWorld.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "analytics/gameevents/IGameEventsAnalytics.h"

namespace {

// Keeps a copy of the parameters of each level_finish event and ignores other events, so the test
// can count the reports and read them later.
struct FinishSink : IGameEventsAnalytics
{
    std::vector<EventParams> finishes;
    void SendEvent(GameEventsNames name, const EventParams& params, const EventParams&) override
    {
        if (name == GameEventsNames::level_finish)
            finishes.push_back(params);
    }
};

// A missing key gives a marker text, so the test can check that a figure was not sent.
std::string Value(const EventParams& params, const std::string& key)
{
    const EventValue* v = params.Find(key);
    return v ? EventValueToString(*v) : "<absent>";
}

} // namespace

// Misses twice, finds every item, then reads the one report.
TEST_F(LevelTestWorld, WonLevelReportsItsFiguresOnce)
{
    FinishSink sink;
    auto* events = eng::GameObject::Create("Events")->AddComponent<GameEventsAnalyticsManager>();
    events->SetupDI({&sink});
    events->SetInited(true);

    PlayLevel(4);
    const eng::Vector2 spot = EmptySpot();
    Tap(spot);
    Tap(spot);
    // Searched() is asked again on each pass because a find changes it.
    while (!Searched().empty()) {
        HOGameHiddenItem* item = Searched().front();
        ASSERT_TRUE(FindWithFingers(item)) << item->itemName;
        // Short enough to keep the combo growing.
        Seconds(0.6f);
    }
    Seconds(2.0f);
    ASSERT_TRUE(result);
    // Events wait in a queue until this call, so the sink is read only after it.
    events->DeliverQueued();

    ASSERT_EQ(sink.finishes.size(), 1u);
    const EventParams& e = sink.finishes.front();
    EXPECT_EQ(Value(e, "progress"), "100");
    // 2 / 7 is 28.57%, rounded to 29.
    EXPECT_EQ(Value(e, "wrong_image_rate"), "29") << "2 misses of 7 taps";
    EXPECT_EQ(Value(e, "hints_find"), "0");
    // Five finds in a growing combo: 5 + 10 + 15 + 20 + 25.
    EXPECT_EQ(Value(e, "scores"), "75");
    EXPECT_EQ(Value(e, "top1_wrong_image_tap_count"), "2") << "both misses came before any find";
    EXPECT_EQ(Value(e, "top5_wrong_image_tap_count"), "2");
    // Only five items were being searched for, so there is no sixth place.
    EXPECT_EQ(Value(e, "top6_wrong_image_tap_count"), "<absent>");
    EXPECT_EQ(Value(e, "video_ads_level_save"), "<absent>");
}
