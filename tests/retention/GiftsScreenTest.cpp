/*
 * Drives the gifts screen in the headless game and checks which boxes can be opened, when the
 * wallet changes and how the next free-gift time moves. A test launches to the menu, opens the
 * screen from the gift button there and reads the three boxes through States(). A gift has two
 * steps: the tap on a box opens it, directly or after a watched ad, and the tap on backBtn credits
 * it. The expected wallet is therefore worked out from mCurReward between those two taps. The wall
 * clock is pinned by the fixture, so due times can be compared almost exactly.
 */
#include "RetentionWorld.h"

#include "ads/AdsManager.h"
#include "retention/StartPauseScreenGiftsBtn.h"
#include "tools/ZephTools.h"

#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"
#include "engine/sdk/local/SdkHost.h"
#include "engine/sdk/local/ads/AdNetworkView.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/TextLabel.h"

using namespace retention_test;
using S = GiftsScreenBtnStates;

namespace {

class GiftsScreenTest : public RetentionWorld {
protected:
    // Returns once GiftsOpen() sees the screen active and its fade almost complete, so the steps
    // that follow do not act on a half-shown screen. It returns void because the ASSERT macros
    // leave the enclosing function without a value.
    void OpenGifts()
    {
        ASSERT_TRUE(Tap(StartPauseScreen::instance->giftBtn.Get()));
        ASSERT_TRUE(RunUntil([] { return GiftsOpen(); }, 3.0f));
    }
    // Looks the host up again on each call and gives null while there is none, so no pointer is
    // kept from one case's session to the next.
    static eng::AdNetworkView* AdView()
    {
        return eng::SdkHost::Find("AdNetworkAgent") ? eng::SdkHost::Find("AdNetworkAgent")->GetComponentInChildren<eng::AdNetworkView>(true)
                                            : nullptr;
    }
    static bool Clickable(int i) { return Live(Box(i)->btn.Get()); }
    static StartPauseScreenGiftsBtn* GiftClock()
    {
        return StartPauseScreen::instance->giftBtn->gameObject()->GetComponent<StartPauseScreenGiftsBtn>();
    }
    // What the open box gives, as a change of the wallet.
    static std::vector<int> After(std::vector<int> wallet, const IGiftRewards& r)
    {
        // The reward type is used as an index, which works because Wallet() lists its counts in
        // RewardTypes order. With a wallet of {3, 5, 100}, a reward of type value 2 and count 50
        // gives {3, 5, 150}. The wallet is a copy, so the caller's earlier reading stays as it
        // was.
        wallet[static_cast<size_t>(r.RewardType())] += r.RewardCount();
        return wallet;
    }
    // Opens box i for an advertisement watched to its reward.
    void OpenForAd(int i)
    {
        // The video has to be ready before the tap: with none to show, the tap leaves the box
        // closed and the wait at the end would run out.
        ASSERT_TRUE(RunUntil([] { return eng::AdNetworkAgent::IsRewardedVideoAvailable(); }, 10.0f));
        ASSERT_TRUE(Tap(Box(i)->btn.Get()));
        // The ad view may be closed only after the reward is granted, since closing it earlier
        // opens nothing. The box is then given up to 5 seconds to reach Opened.
        ASSERT_TRUE(RunUntil([] { return eng::LocalAdNetworkControls::CurrentShow().rewardGranted; }, 10.0f));
        ASSERT_TRUE(Tap(AdView()->closeBtn.Get()));
        ASSERT_TRUE(RunUntil([i] { return Box(i)->CurrentState() == S::Opened; }, 5.0f));
    }
};

TEST_F(GiftsScreenTest, TheFreeBoxOpensFirstThenEachOtherBoxForAnAdAndEveryGiftRestartsTheClock)
{
    LaunchToMenu();
    Seconds(1.2f);
    StartPauseScreenGiftsBtn* clock = GiftClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(Live(clock->btn.Get())) << "a new player's gift is due at once";
    EXPECT_TRUE(clock->attentionIcon->activeSelf());
    EXPECT_FALSE(clock->countdownText->gameObject()->activeSelf());
    Save("start_screen_gift_due");

    OpenGifts();
    // No box is marked as the free one in advance. While the gift is due all three are
    // ClosedDefault, and the first one tapped becomes the free one; here that is the middle box.
    EXPECT_EQ(States(), (std::vector<S>{S::ClosedDefault, S::ClosedDefault, S::ClosedDefault}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Clickable(i)) << i;
    EXPECT_FALSE(Gifts()->backBtn->gameObject()->activeSelf()) << "nothing to collect yet";
    Save("gifts_1_free");

    // the free box
    const std::vector<int> before = Wallet();
    ASSERT_TRUE(Tap(Box(1)->btn.Get()));
    EXPECT_EQ(States(), (std::vector<S>{S::ClosedDefault, S::Opened, S::ClosedDefault}));
    EXPECT_FALSE(Clickable(0));
    EXPECT_FALSE(Clickable(2)) << "the others wait until the gift is collected";
    ASSERT_TRUE(Live(Gifts()->backBtn.Get()));
    ASSERT_NE(Gifts()->mCurReward, nullptr);
    // Worked out while the box is open, from the reward it holds, because the tap on backBtn is
    // what collects it.
    const std::vector<int> expected = After(before, *Gifts()->mCurReward);
    EXPECT_EQ(Wallet(), before) << "nothing is credited before collecting";
    Seconds(0.3f);
    Save("gifts_2_free_opened");

    ASSERT_TRUE(Tap(Gifts()->backBtn.Get()));
    EXPECT_EQ(Wallet(), expected);
    EXPECT_EQ(events.Count("daily_reward"), 1);
    // Collecting turns the used box to Disabled and moves the two untouched ones from
    // ClosedDefault to ClosedAds, so the rest of the visit costs an ad per box.
    EXPECT_EQ(States(), (std::vector<S>{S::ClosedAds, S::Disabled, S::ClosedAds}));
    EXPECT_TRUE(Box(0)->adIconGO->activeSelf()) << "the others now show the advertisement icon";
    EXPECT_TRUE(Clickable(0));
    const eng::DateTime firstDue = DailyRewardsManager::FreeGiftNextDate();
    EXPECT_NEAR(eng::DateTime::TotalSecondsBetween(eng::Clock::UtcNow(), firstDue),
                GlobalGameData::DailyRewards_NextRewardDateSecs(), 2.0);
    Seconds(1.0f);
    Save("gifts_3_ad_boxes");

    // a box for an advertisement, a minute later
    eng::Clock::Advance(60.0);
    const std::vector<int> beforeAd = Wallet();
    OpenForAd(0);
    const std::vector<int> expectedAd = After(beforeAd, *Gifts()->mCurReward);
    Seconds(0.3f);
    Save("gifts_4_ad_opened");
    ASSERT_TRUE(Tap(Gifts()->backBtn.Get()));
    EXPECT_EQ(Wallet(), expectedAd);
    EXPECT_EQ(events.Count("daily_reward"), 2);
    EXPECT_EQ(States(), (std::vector<S>{S::Disabled, S::Disabled, S::ClosedAds}));
    EXPECT_NEAR(eng::DateTime::TotalSecondsBetween(firstDue, DailyRewardsManager::FreeGiftNextDate()), 60.0, 2.0)
        << "an advertisement gift moves the free-gift time again";

    // closed, then opened again before the free gift is due: the visit comes back
    ASSERT_TRUE(Tap(Gifts()->closeBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return !Gifts()->gameObject()->activeSelf(); }, 1.0f));
    Seconds(1.2f);
    EXPECT_TRUE(clock->countdownText->gameObject()->activeSelf());
    // Writes the label for the present clock, so that its text and the expected text below are
    // taken from the same moment.
    clock->Refresh();
    EXPECT_EQ(clock->countdownText->text(),
              ZephTools::FormatTimeSpan(DailyRewardsManager::FreeGiftNextDate() - eng::Clock::UtcNow(), true));
    EXPECT_FALSE(clock->attentionIcon->activeSelf());
    EXPECT_TRUE(Live(clock->btn.Get())) << "the button stays clickable with DailyRewards_DontLockBtn";
    Save("start_screen_gift_countdown");
    OpenGifts();
    EXPECT_EQ(States(), (std::vector<S>{S::Disabled, S::Disabled, S::ClosedAds}));
    Seconds(1.0f);
    Save("gifts_5_restored");
}

TEST_F(GiftsScreenTest, AGiftThatIsNotCompletedOpensNothingAndCreditsNothing)
{
    // The first two ways need the free gift to be not yet due, so that the boxes ask for an ad;
    // the last two need it due, so that a box opens without one.
    enum class Way { AdClosedEarly, NoAdToShow, ScreenClosedUncollected, BackWithTheBoxOpen };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {
        {"the ad is closed before its reward", Way::AdClosedEarly},
        {"no ad is ready", Way::NoAdToShow},
        {"the screen is closed with the free box open", Way::ScreenClosedUncollected},
        {"Back with the free box open closes it the same way", Way::BackWithTheBoxOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework calls SetUp once per test, so each case starts its own world by hand.
        // The first TearDown here ends the world the framework set up, and the framework's own
        // TearDown ends that of the last case.
        TearDown();
        SetUp();
        eng::PlatformSettings::MutableAds().rewardedCountdown = 3.0;
        if (c.way == Way::NoAdToShow)
            eng::PlatformSettings::MutableAds().rewarded.fillRate = 0.0;
        const bool freeDue = c.way == Way::ScreenClosedUncollected || c.way == Way::BackWithTheBoxOpen;
        // Stored before the launch, so the game starts with a gift that is not due: with the
        // pinned clock at 18:00 the next one comes at 21:00. The other two cases store nothing and
        // so have their gift due at once.
        if (!freeDue) // the free gift was taken an hour ago
            eng::PlayerPrefs::SetString(DailyRewardsManager::SAVEDATA_FREE_GIFT_NEXT_DATE,
                                        eng::Clock::UtcNow().AddHours(3).ToTicksString());
        LaunchToMenu();
        const std::vector<int> before = Wallet();
        OpenGifts();
        if (freeDue) {
            ASSERT_TRUE(Tap(Box(2)->btn.Get()));
            ASSERT_EQ(Box(2)->CurrentState(), S::Opened);
            if (c.way == Way::BackWithTheBoxOpen)
                UIManager::OnBackPressed();
            else
                ASSERT_TRUE(Tap(Gifts()->closeBtn.Get()));
            ASSERT_TRUE(RunUntil([] { return !Gifts()->gameObject()->activeSelf(); }, 1.0f));
            OpenGifts();
            // Opening a box does not use up the free gift, only collecting does, so after leaving
            // the screen the same box is back to ClosedDefault and not Disabled or ClosedAds.
            EXPECT_EQ(Box(2)->CurrentState(), S::ClosedDefault) << "the uncollected box can be opened again";
        } else {
            EXPECT_EQ(States(), (std::vector<S>{S::ClosedAds, S::ClosedAds, S::ClosedAds}))
                << "before its time there is no free box";
            if (c.way == Way::AdClosedEarly) {
                ASSERT_TRUE(RunUntil([] { return eng::AdNetworkAgent::IsRewardedVideoAvailable(); }, 10.0f));
                ASSERT_TRUE(Tap(Box(1)->btn.Get()));
                ASSERT_TRUE(RunUntil([] { return eng::LocalAdNetworkControls::CurrentShow().active; }, 5.0f));
                ASSERT_TRUE(Tap(AdView()->closeBtn.Get()));
                ASSERT_TRUE(RunUntil([] { return !AdsManager::NowShow(); }, 5.0f));
            } else {
                // There is no wait for a ready video in this branch, because with a fill rate of 0
                // it would never end in success.
                Seconds(1.0f);
                ASSERT_TRUE(Tap(Box(1)->btn.Get()));
            }
            // The checks below expect that nothing changed, so a few frames pass first to let a
            // late effect of the ad or the tap show itself.
            Frames(3);
            EXPECT_EQ(States(), (std::vector<S>{S::ClosedAds, S::ClosedAds, S::ClosedAds}));
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(Clickable(i)) << "every box can be tried again: " << i;
            EXPECT_FALSE(Gifts()->backBtn->gameObject()->activeSelf());
        }
        EXPECT_EQ(Wallet(), before);
        EXPECT_EQ(events.Count("daily_reward"), 0);
    }
}

TEST_F(GiftsScreenTest, TheGiftButtonCountsDownToTheNextFreeGift)
{
    struct Case {
        const char* name;
        double secondsLeft;
        int dontLock;
        bool clickable;
        std::string countdown;  // empty: hidden
        bool attention;
    };
    // The time left is 26 * 3600 + 3 * 60 + 4 = 93784 seconds, shown as 26:03:04: the hours run
    // past 24 instead of becoming a day. The first two rows differ only in dontLock, which decides
    // whether the button can be clicked while waiting. The last row keeps dontLock at 0 to show
    // that a due gift makes the button clickable anyway.
    const Case cases[] = {
        {"1 day 2 h 3 min 4 s left", 26 * 3600 + 3 * 60 + 4, 1, true, "26:03:04", false},
        {"the same, button locked until due", 26 * 3600 + 3 * 60 + 4, 0, false, "26:03:04", false},
        {"due now", 0, 0, true, "", true},
    };
    LaunchToMenu();
    StartPauseScreenGiftsBtn* clock = GiftClock();
    ASSERT_NE(clock, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalGameData::cfg->DailyRewards_DontLockBtn = c.dontLock;
        // The result is dropped. The getter runs first so that its own work is over before the
        // case writes its date straight into the static field, which Refresh() then shows.
        DailyRewardsManager::FreeGiftNextDate();
        DailyRewardsManager::s_freeGiftNextDate = eng::Clock::UtcNow().AddSeconds(c.secondsLeft);
        clock->Refresh();
        EXPECT_EQ(clock->btn->interactable, c.clickable);
        EXPECT_EQ(clock->countdownText->gameObject()->activeSelf(), !c.countdown.empty());
        if (!c.countdown.empty()) {
            EXPECT_EQ(clock->countdownText->text(), c.countdown);
        }
        EXPECT_EQ(clock->attentionIcon->activeSelf(), c.attention);
    }
}

} // namespace

namespace {

TEST_F(GiftsScreenTest, InArabicTheGiftsScreenAndTheDailyHintPopupShowTheArabicTexts)
{
    LaunchToMenu({"ar", "EG", ""});
    ASSERT_TRUE(LocalizationManager::IsArabic());
    OpenGifts();
    const std::string descr = Gifts()->descrText->text();
    EXPECT_EQ(descr, LocalizationManager::GetLocaByKey("key_gifts_descr"));
    // Has to stop the test on an empty text, because the next check reads its first byte.
    ASSERT_FALSE(descr.empty());
    // In UTF-8 the letters of the Arabic block begin with a byte from 0xD8 up, while plain Latin
    // letters stay below 0x80. The cast matters where char is signed: 0xD8 would be read as -40
    // and fail the comparison.
    EXPECT_GE(static_cast<unsigned char>(descr[0]), 0xD8) << "an Arabic letter: " << descr;
    Save("gifts_ar_1_free");
    ASSERT_TRUE(Tap(Box(0)->btn.Get()));
    Seconds(0.3f);
    Save("gifts_ar_2_free_opened");
    ASSERT_TRUE(Tap(Gifts()->backBtn.Get()));
    Seconds(1.0f);
    // Read again because the boxes have changed to their ad state by now; a text without a
    // translation would show up as key_not_found.
    EXPECT_EQ(Gifts()->descrText->text().find("key_not_found"), std::string::npos);
    Save("gifts_ar_3_ad_boxes");
    ASSERT_TRUE(Tap(Gifts()->closeBtn.Get()));
    ASSERT_TRUE(RunUntil([] { return !Gifts()->gameObject()->activeSelf(); }, 1.0f));

    DailyHintScreen* popup = UIManager::instance->dailyHintScreen.Get();
    UIManager::ShowDailyHintScreen(nullptr);
    ASSERT_TRUE(RunUntil([&] { return Opened(popup, popup->GetBtn.Get()); }, 3.0f));
    Save("daily_hint_popup_ar");
    UIManager::OnBackPressed();
    EXPECT_TRUE(RunUntil([&] { return !popup->gameObject()->activeSelf(); }, 2.0f)) << "Back closes it as its button does";
}

} // namespace
