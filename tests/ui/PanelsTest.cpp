/*
 * Tests how the lives and coins panels count show requests, and how the coins panel displays
 * changes. Template scripts run the same calls on both panel types, first where they agree and
 * then where an unmatched Hide makes them differ. The last test follows a new coin count from
 * GlobalGameData to the panel's text and its floating label. The panels move over time, so the
 * scripts wait between a request and the check of its result.
 */
#include "UiTestWorld.h"

#include "core/GameConfig.h"
#include "core/GlobalGameData.h"
#include "ui/CoinsPanel.h"
#include "ui/IncrementAnim.h"
#include "ui/LifePanel.h"

#include "engine/ui/TextLabel.h"

#include <string>

using namespace uitest;

namespace {

class PanelsTest : public UiWorld {
protected:
    void SetUp() override
    {
        UiWorld::SetUp();
        GlobalGameData::cfg = std::make_shared<GameConfig>();
        GlobalGameData::SetLifeCountMax(5);
        GlobalGameData::SetLifeCount(3);
        // The coins test builds on this 100: it is the first value shown and the base of the first
        // difference.
        GlobalGameData::SetCoinsCount(100);
    }
    // The object stays inactive while its positions are filled in, and the caller can still attach
    // labels before the first Show. The two positions differ, so showing and hiding have a real
    // distance to cover.
    template <typename Panel>
    Panel* Make(const char* name)
    {
        eng::RectTransform* rt = Rect(name, canvasGo->transform());
        rt->gameObject()->SetActive(false);
        auto* panel = rt->gameObject()->AddComponent<Panel>();
        panel->hidePos = {0, 300};
        panel->showPos = {0, -20};
        return panel;
    }
};

// Both panels count show requests the same way; the table runs the same script on each.
template <typename Panel>
void RunRequestScript(PanelsTest& /*fixture*/, Panel* panel, const std::function<void(float)>& seconds)
{
    panel->Show();
    panel->Show();
    seconds(0.5f);
    // A failed ASSERT leaves just this function, so the script still runs for the other panel
    // type.
    ASSERT_EQ(panel->mShowState, Panel::State::Showed);
    // Hide(false) gives back one request, taking the count from two to one. Hide(true) below drops
    // them all at once.
    panel->Hide(false);
    seconds(0.5f);
    EXPECT_EQ(panel->mShowState, Panel::State::Showed) << "one of two requests released";
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    panel->Hide(false);
    seconds(0.5f);
    EXPECT_EQ(panel->mShowState, Panel::State::Hided);
    EXPECT_FALSE(panel->gameObject()->activeSelf());

    panel->Show();
    panel->Show();
    seconds(0.5f);
    panel->Hide(true);
    seconds(0.5f);
    EXPECT_EQ(panel->mShowState, Panel::State::Hided) << "a forced hide ends every request";
    // If the forced hide had left a request behind, this pair of one Show and one Hide would leave
    // the panel up.
    panel->Show();
    seconds(0.5f);
    panel->Hide(false);
    seconds(0.5f);
    EXPECT_EQ(panel->mShowState, Panel::State::Hided) << "no request was left over from before";
}

TEST_F(PanelsTest, LifeAndCoinsPanelsStayUpUntilEveryShowRequestIsReleased)
{
    // The scripts are free functions outside the fixture, so the fixture's clock is handed to them
    // as a function.
    auto seconds = [this](float s) { Seconds(s); };
    RunRequestScript(*this, Make<LifePanel>("Life"), seconds);
    RunRequestScript(*this, Make<CoinsPanel>("Coins"), seconds);
}

// A Hide the panel did not ask for: the coins panel's count goes below zero, so the next two
// Shows only bring it to one request and one Hide puts it away; the lives panel's count stops at
// zero and keeps the panel up for the second Show.
template <typename Panel>
void RunExtraHideScript(Panel* panel, const std::function<void(float)>& seconds, bool staysUp)
{
    // The count after each call of this script: -1, 0, 1, 0 for the coins panel and 0, 1, 2, 1 for
    // the lives panel.
    panel->Hide(false);
    panel->Show();
    panel->Show();
    seconds(0.5f);
    ASSERT_EQ(panel->mShowState, Panel::State::Showed);
    panel->Hide(false);
    seconds(0.5f);
    EXPECT_EQ(panel->mShowState, staysUp ? Panel::State::Showed : Panel::State::Hided);
    EXPECT_EQ(panel->gameObject()->activeSelf(), staysUp);
    EXPECT_EQ(panel->mShowReqs, staysUp ? 1 : 0);
}

TEST_F(PanelsTest, AHideWithoutAShowCountsBelowZeroOnlyOnTheCoinsPanel)
{
    auto seconds = [this](float s) { Seconds(s); };
    RunExtraHideScript(Make<LifePanel>("Life"), seconds, true);
    RunExtraHideScript(Make<CoinsPanel>("Coins"), seconds, false);
}

TEST_F(PanelsTest, CoinsPanelShowsTheFirstValueWithoutAFloatingLabelAndLaterChangesWithOne)
{
    CoinsPanel* panel = Make<CoinsPanel>("Coins");
    panel->countText = Rect("Count", panel->transform())->gameObject()->AddComponent<eng::TextLabel>();
    eng::RectTransform* labelRt = Rect("Increment", panel->transform());
    // The label starts hidden, so finding it active later proves that the panel turned it on.
    labelRt->gameObject()->SetActive(false);
    auto* anim = labelRt->gameObject()->AddComponent<IncrementAnim>();
    anim->counterText = labelRt->gameObject()->AddComponent<eng::TextLabel>();
    panel->incrementAnim = anim;

    panel->Show();
    // Two frames are enough because the text is set when the show begins, not when the slide ends.
    Frames(2);
    EXPECT_EQ(panel->countText->text(), "100");
    EXPECT_FALSE(labelRt->gameObject()->activeSelf());

    GlobalGameData::SetCoinsCount(160);
    // No frame has run since the change: the panel's text and label follow the new count within
    // the setter call.
    EXPECT_EQ(panel->countText->text(), "160");
    EXPECT_TRUE(labelRt->gameObject()->activeSelf());
    EXPECT_EQ(anim->counterText->text(), "+60");
    // Enough time for the label to finish its animation and switch itself off.
    Seconds(1.5f);
    EXPECT_FALSE(labelRt->gameObject()->activeSelf());

    GlobalGameData::SetCoinsCount(80);
    // The label shows the difference and not the new value: 80 - 160 = -80. The sign also picks
    // the colour.
    EXPECT_EQ(anim->counterText->text(), "-80");
    EXPECT_EQ(anim->counterText->color, anim->minusColor);
}

} // namespace
