/*
 * Checks how PushNotifyManager::BuildNotifiesList turns a weekly plan, an optional saved schedule
 * and the current time into a dated list of reminders. The helpers build a small plan and write a
 * finished list back in its saved form, so the result of one call can be fed to the next. The fire
 * times are compared in order, soonest first.
 */
#include "retention/PushNotifyManager.h"
#include "retention/SavedNotifies.h"

#include "engine/core/LogCapture.h"
#include "engine/core/StaticState.h"

#include <gtest/gtest.h>

// How the weekly plan is put together from the saved schedule (no game needed).
namespace {

using eng::DateTime;

PushNotify Entry(const std::string& id, int hour, int minute)
{
    PushNotify p;
    p.ID = id;
    p.TitleText = "key_push_case_title";
    p.DescriptionText = "key_push_case_descr";
    p.StartTimeHour = hour;
    p.StartTimeMinutes = minute;
    return p;
}

// The day lists not filled here stay empty and add nothing, so a fresh plan has four entries.
PushNotifiesSet Plan()
{
    PushNotifiesSet set;
    set.DayList1 = {Entry("d1_noon", 12, 0), Entry("d1_evening", 20, 0)};
    set.DayList2 = {Entry("d2_noon", 12, 30)};
    set.DayList7 = {Entry("d7", 9, 0)};
    return set;
}

// Only the time, the ID and the day number are saved. Texts and hours are found again in the plan
// through the ID.
std::string Saved(const std::vector<NotifyToSend>& list)
{
    SavedNotifies s;
    for (const NotifyToSend& n : list)
        s.SavedNotifiesList.push_back({n.FireTime.Ticks(), n.pushNotify.ID, n.DayNum});
    return s.ToJSON();
}

class PushPlanTest : public ::testing::Test {
protected:
    void SetUp() override { eng::StaticState::ResetAll(); }
    void TearDown() override { eng::StaticState::ResetAll(); }
    eng::LogCapture log{true};
    // Six in the evening lies between the two entries of the first day: 12:00 has passed and 20:00
    // is still ahead.
    const DateTime monday18 = DateTime::FromDate(2026, 5, 4, 18, 0, 0);
};

TEST_F(PushPlanTest, AFreshPlanStartsTodayWithOneDayPerList)
{
    const std::vector<NotifyToSend> list = PushNotifyManager::BuildNotifiesList(Plan(), std::nullopt, monday18);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].FireTime, DateTime::FromDate(2026, 5, 4, 12, 0, 0)) << "today's entries even when past";
    EXPECT_EQ(list[1].FireTime, DateTime::FromDate(2026, 5, 4, 20, 0, 0));
    EXPECT_EQ(list[2].FireTime, DateTime::FromDate(2026, 5, 5, 12, 30, 0));
    // DayNum counts from 0, so DayList2 has 1 and DayList7 has 6, which is 4 May plus six days: 10
    // May.
    EXPECT_EQ(list[2].DayNum, 1);
    EXPECT_EQ(list[3].FireTime, DateTime::FromDate(2026, 5, 10, 9, 0, 0));
    EXPECT_EQ(list[3].DayNum, 6);
}

TEST_F(PushPlanTest, TheSavedScheduleKeepsItsWeeklyRhythmUntilAllOfItHasPassed)
{
    const std::string first = Saved(PushNotifyManager::BuildNotifiesList(Plan(), std::nullopt, monday18));
    struct Case {
        const char* name;
        std::string saved;
        DateTime at;
        std::vector<DateTime> expected;
        bool damaged;
    };
    // In the first case the 12:00 and 20:00 times of 4 May have passed and become 11 May, which
    // puts them behind 5 May and 10 May in the list. In the second even the last saved time, 10
    // May, is over by 20 May, so nothing is moved on and the plan starts anew.
    const Case cases[] = {
        {"the next day: the day-2 time stays, the day-1 times move a week on", first,
         DateTime::FromDate(2026, 5, 5, 9, 0, 0),
         {DateTime::FromDate(2026, 5, 5, 12, 30, 0), DateTime::FromDate(2026, 5, 10, 9, 0, 0),
          DateTime::FromDate(2026, 5, 11, 12, 0, 0), DateTime::FromDate(2026, 5, 11, 20, 0, 0)},
         false},
        {"more than a week away: a fresh plan from today", first, DateTime::FromDate(2026, 5, 20, 8, 0, 0),
         {DateTime::FromDate(2026, 5, 20, 12, 0, 0), DateTime::FromDate(2026, 5, 20, 20, 0, 0),
          DateTime::FromDate(2026, 5, 21, 12, 30, 0), DateTime::FromDate(2026, 5, 26, 9, 0, 0)},
         false},
        {"a damaged schedule: a fresh plan", "{\"SavedNotifiesList\": [ {\"Ticks\": ", monday18,
         {DateTime::FromDate(2026, 5, 4, 12, 0, 0), DateTime::FromDate(2026, 5, 4, 20, 0, 0),
          DateTime::FromDate(2026, 5, 5, 12, 30, 0), DateTime::FromDate(2026, 5, 10, 9, 0, 0)},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all cases, so it is emptied for the check of the message to see
        // only this case.
        log.Clear();
        const std::vector<NotifyToSend> list = PushNotifyManager::BuildNotifiesList(Plan(), c.saved, c.at);
        ASSERT_EQ(list.size(), c.expected.size());
        for (size_t i = 0; i < list.size(); ++i)
            EXPECT_EQ(list[i].FireTime, c.expected[i]) << i;
        EXPECT_EQ(log.Contains("[PushNotifyManager::CreateFromJSON] Wrong json format!!!"), c.damaged);
    }
}

TEST_F(PushPlanTest, SavedEntriesKeepTheFirstOfADuplicateAndDropIdsThePlanNoLongerHas)
{
    // 21:00 differs from the 20:00 of the plan, which shows below that the time comes from the
    // saved entry and StartTimeHour from the plan.
    const DateTime ahead = monday18.AddHours(3);
    SavedNotifies saved;
    saved.SavedNotifiesList = {{ahead.Ticks(), "d1_evening", 0},
                               {ahead.AddHours(1).Ticks(), "d1_evening", 0},
                               {ahead.Ticks(), "gone_after_update", 0},
                               {ahead.Ticks(), "d1_evening", 3}};
    const std::vector<NotifyToSend> list = PushNotifyManager::BuildNotifiesList(Plan(), saved.ToJSON(), monday18);
    // The first entry alone is left. The plan's other reminders are not added while a saved one is
    // still ahead.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].FireTime, ahead);
    EXPECT_EQ(list[0].pushNotify.StartTimeHour, 20);
}

} // namespace
