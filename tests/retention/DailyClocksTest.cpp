/*
 * The daily hint, the free gift and the weekly plan of reminders are tested through the moments
 * the game reacts to. After LaunchToMenu, Focus(false) plays the player leaving, when reminders
 * are scheduled, and Focus(true) the return, when they are cancelled and a due hint is offered.
 * Time is moved through eng::Clock, so a day passes without waiting. The tests share state through
 * PlayerPrefs and the static managers, so the clock or config has to be set before the focus
 * change that reads it.
 */
#include "RetentionWorld.h"

#include "retention/DailyHintManager.h"
#include "retention/SavedNotifies.h"

#include "engine/storage/PlayerPrefs.h"

using namespace retention_test;
using eng::DateTime;

namespace {

class DailyClocksTest : public RetentionWorld {
protected:
    // Reads the saved date of the last hint anew on each call; the result is empty when the saved
    // text does not parse as ticks.
    static std::optional<DateTime> HintDate()
    {
        return DateTime::ParseTicks(eng::PlayerPrefs::GetString(DailyHintManager::SAVEDATA_GET_HINT_DATE));
    }
};

TEST_F(DailyClocksTest, TheFirstLaunchGivesNoHintAndSetsTheReminderADayAfterTheFirstCheck)
{
    LaunchToMenu();
    const std::optional<DateTime> checked = HintDate();
    ASSERT_TRUE(checked.has_value());
    EXPECT_EQ(*checked, start.AddSeconds(-1)) << "the clock starts at the first check";
    Seconds(1.0f);
    EXPECT_FALSE(UIManager::instance->dailyHintScreen->gameObject()->activeSelf());

    Focus(false);
    // Held in a local because the reminder found below is a pointer into this list.
    const std::vector<eng::LocalNotification> list = Reminders();
    const eng::LocalNotification* hint = ReminderTitled(list, "key_dailyhintpush_title");
    ASSERT_NE(hint, nullptr);
    // The day is counted from the saved check, not from the moment the player leaves.
    EXPECT_EQ(hint->fireTime, checked->AddHours(24));
    EXPECT_EQ(hint->text, LocalizationManager::GetLocaByKey("key_dailyhintpush_descr"));
    EXPECT_EQ(hint->intentData.rfind("custom_", 0), 0u);

    Focus(true);
    EXPECT_TRUE(Reminders().empty()) << "back in the game nothing of ours stays scheduled, one-off reminders included";
}

TEST_F(DailyClocksTest, AFocusReturnADayLaterShowsTheHintPopupOnceAndTheHintComesWithItsButton)
{
    LaunchToMenu();
    DailyHintScreen* popup = UIManager::instance->dailyHintScreen.Get();
    int shows = 0;
    // Counts the starts of the popup, so a second start is noticed even if the popup looks the
    // same on screen.
    popup->SubscribeOnShowStart(this, [&](IBaseScreen*) { ++shows; });
    const int hints = GlobalGameData::BoosterHintCount();

    Focus(false);
    // A full day after the launch, so the next return finds the hint due.
    eng::Clock::Advance(24 * 3600.0);
    Focus(true);
    ASSERT_TRUE(RunUntil([&] { return Opened(popup, popup->GetBtn.Get()); }, 3.0f));
    // Leaves and returns while the popup is still open; the hint is still due at this point, so
    // only the running popup holds back another.
    Focus(false);
    Focus(true);
    Seconds(1.0f);
    EXPECT_EQ(shows, 1) << "a focus return while the popup is up does not start a second one";
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), hints) << "the hint comes when the popup closes";
    Save("daily_hint_popup");

    ASSERT_TRUE(Tap(popup->GetBtn.Get()));
    ASSERT_TRUE(RunUntil([&] { return !popup->gameObject()->activeSelf(); }, 2.0f));
    Frames(2);
    EXPECT_EQ(GlobalGameData::BoosterHintCount(), hints + 1);
    // Taking the hint restarts the clock from now. The fallback value turns a missing date into a
    // failed comparison instead of an invalid access.
    EXPECT_EQ(HintDate().value_or(DateTime()), eng::Clock::LocalNow());
    // The mark of a hint being given must be cleared once the popup has closed.
    EXPECT_FALSE(DailyHintManager::s_instance->mNowGiveProcess);

    Focus(false);
    Focus(true);
    Seconds(1.0f);
    EXPECT_EQ(shows, 1) << "the next one is a day after this one";
}

TEST_F(DailyClocksTest, TheGiftReminderIsMovedIntoTheWakingHoursOfTheDay)
{
    // The due time and the reminder are kept apart because only the reminder is moved: the gift
    // due at 23:30 may be taken then, though its reminder waits until 08:00.
    struct Case {
        const char* name;
        DateTime taken;
        int intervalHours;
        DateTime due;      // when the next free gift may be taken
        DateTime reminder; // when the reminder goes off
    };
    // 21:30 plus 12 hours is 09:30 and stays. 13:30 plus 10 hours is 23:30 and moves to 08:00 of
    // the next day. 16:00 plus 12 hours is 04:00, already the next day, and moves to 08:00 of that
    // same day.
    const Case cases[] = {
        {"21:30 + 12 h", DateTime::FromDate(2026, 5, 4, 21, 30, 0), 12, DateTime::FromDate(2026, 5, 5, 9, 30, 0),
         DateTime::FromDate(2026, 5, 5, 9, 30, 0)},
        {"13:30 + 10 h: 23:30 waits for the morning", DateTime::FromDate(2026, 5, 4, 13, 30, 0), 10,
         DateTime::FromDate(2026, 5, 4, 23, 30, 0), DateTime::FromDate(2026, 5, 5, 8, 0, 0)},
        {"16:00 + 12 h: 04:00 waits for 08:00", DateTime::FromDate(2026, 5, 4, 16, 0, 0), 12,
         DateTime::FromDate(2026, 5, 5, 4, 0, 0), DateTime::FromDate(2026, 5, 5, 8, 0, 0)},
    };
    LaunchToMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock comes first, since the next date is counted from the current time plus the
        // interval set below.
        eng::Clock::SetOverride(c.taken);
        GlobalGameData::cfg->DailyRewards_NextRewardDateSecs = c.intervalHours * 3600;
        DailyRewardsManager::UpdateFreeGiftNextRecieveDate();
        EXPECT_EQ(DailyRewardsManager::FreeGiftNextDate(), c.due);
        // The same moment is also saved as Unix seconds under a second key, and the two must
        // agree.
        EXPECT_EQ(eng::PlayerPrefs::GetInt(DailyRewardsManager::SAVEDATA_FREE_GIFT_NEXT_DATE_NORM, -1),
                  static_cast<int>(c.due.ToUnixSeconds()));
        // Cleared so that the line looked for below can only come from this case.
        log.Clear();
        Focus(false);
        // Kept: the pointer points into this list.
        const std::vector<eng::LocalNotification> reminders = Reminders();
        const eng::LocalNotification* gift = ReminderTitled(reminders, "key_dailyrewardpush_title");
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->fireTime, c.reminder);
        EXPECT_TRUE(log.Contains("[DailyRewardsManager::SchedulePush] dt:" + c.reminder.ToString()));
        // Returning removes the reminders, so the next case starts with none scheduled.
        Focus(true);
    }

    GlobalGameData::cfg->DailyRewards_ActivatePush = 0;
    Focus(false);
    // The list is a temporary here, which is fine because the pointer is only compared with null
    // and never read.
    EXPECT_EQ(ReminderTitled(Reminders(), "key_dailyrewardpush_title"), nullptr) << "with the gift reminder off";
    EXPECT_NE(ReminderTitled(Reminders(), "key_dailyhintpush_title"), nullptr) << "the hint reminder still goes";
}

TEST_F(DailyClocksTest, ANewPlayersFreeGiftIsDueTenMinutesAgo)
{
    LaunchToMenu();
    EXPECT_FALSE(eng::PlayerPrefs::HasKey(DailyRewardsManager::SAVEDATA_FREE_GIFT_NEXT_DATE));
    // With nothing saved the answer lies in the past, so the first gift is ready without a wait.
    EXPECT_EQ(DailyRewardsManager::FreeGiftNextDate(), eng::Clock::UtcNow().AddMinutes(-10));
}

TEST_F(DailyClocksTest, TheWeeklyPlanGoesOutOnFocusLossWithoutPastOrTooCloseRemindersAndIsCancelledOnReturn)
{
    LaunchToMenu();
    // Builds one planned reminder; the id comes back as intentData, which is how the sent ones are
    // recognised below.
    auto entry = [](const char* id, const char* descrKey, int h, int m) {
        PushNotify p;
        p.ID = id;
        p.TitleText = "key_push_level_title";
        p.DescriptionText = descrKey;
        p.StartTimeHour = h;
        p.StartTimeMinutes = m;
        return p;
    };
    PushNotifiesSet plan;
    // It is 18:00, so with a margin of ten minutes 18:05 is dropped and 18:11 is kept.
    plan.MinMinutesToPushNotify = 10;
    plan.DayList1 = {entry("noon", "key_push_level_descr", 12, 0), entry("in5min", "key_push_level_descr", 18, 5),
                     entry("in11min", "key_push_case_descr", 18, 11), entry("evening", "key_push_level_descr", 20, 0)};
    plan.DayList2 = {entry("tomorrow", "key_push_case_descr", 9, 0)};
    // Put straight into the manager after the launch and before the focus loss that reads it.
    PushNotifyManager::s_instance->mPushNotifiesSet = plan;

    Focus(false);
    EXPECT_EQ(eng::PlayerPrefs::GetString(PushNotifyManager::kLastUnfocusedKey), "2026;5;4;18;0");
    std::vector<std::string> sent;
    for (const eng::LocalNotification& n : Reminders(false))
        sent.push_back(n.intentData);
    EXPECT_EQ(sent, (std::vector<std::string>{"in11min", "evening", "tomorrow"}))
        << "12:00 has passed and 18:05 is too close";
    const std::vector<eng::LocalNotification> list = Reminders(false);
    // Entry 1 is the evening reminder and entry 0 the one at 18:11, in the order of sent above.
    EXPECT_EQ(list[1].text, "Level 2 is waiting for you.") << "%level% becomes the current level";
    EXPECT_EQ(list[0].text, LocalizationManager::GetLocaByKey("key_push_case_descr"));
    EXPECT_EQ(list[1].channelId, "quillmoss_channel_0");
    EXPECT_EQ(list[1].smallIcon, "icon_1");
    EXPECT_EQ(list[1].largeIcon, "icon_0");
    EXPECT_EQ(log.Count("[PushNotifyManager] added push for time: "), 3);

    const std::optional<SavedNotifies> saved =
        SavedNotifies::CreateFromJSON(eng::PlayerPrefs::GetString(PushNotifyManager::SAVE_DATA_SCHEDULED_DATES));
    ASSERT_TRUE(saved.has_value());
    // Four entries of the first day and one of the second, although only three were sent.
    EXPECT_EQ(saved->SavedNotifiesList.size(), 5u) << "unsent reminders stay in the saved schedule";

    Focus(true);
    EXPECT_TRUE(Reminders().empty());
    EXPECT_FALSE(PushNotifyManager::s_instance->mUnfocusedByAd);
}

} // namespace
