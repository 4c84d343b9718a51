// The local consent kit on its own: its decision, its events and the file it keeps.

#include <gtest/gtest.h>

#include "ReturnsWithoutWaiting.h"

#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/sdk/consent/ConsentKit.h"
#include "engine/sdk/local/consent/LocalConsentKitControls.h"

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using eng::ConsentDialogTask;
using eng::ConsentKit;
using eng::LocalConsentKitControls;

namespace {

// Plays the consent kit through the calls a player's taps would make and compares the events, the
// open window and the saved choices. A decision is started with Decide, answered with the User
// calls, and then checked again after Relaunch, which leaves only the kit's file to go by. The
// zone and the minimum age come from platform overrides, set after the static reset and before a
// decision is asked for. Every event lands as text in one shared list, so a single comparison
// covers which events fired, in what order and with which arguments.
class ConsentKitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        eng::Paths::UseTemporaryDataDir();
        ASSERT_TRUE(eng::PlatformSettings::ApplyOverride("consent.zone", "gdpr"));
        ASSERT_TRUE(eng::PlatformSettings::ApplyOverride("consent.min_age", "14"));
        Listen();
    }
    void TearDown() override { eng::StaticState::ResetAll(); }

    // Turns each event into a short text in seen. A save in zone gdpr from the dialog with ads off
    // and analytics on becomes "saved:gdpr:dialog:01", the two digits being ads and then
    // analytics.
    void Listen()
    {
        ConsentKit::OnAdsDataValue().Add(this, [this](bool v) { seen.push_back(std::string("ads=") + (v ? "1" : "0")); });
        ConsentKit::OnAnalyticsDataValue().Add(this, [this](bool v) {
            seen.push_back(std::string("analytics=") + (v ? "1" : "0"));
        });
        ConsentKit::OnPolicyAccepted().Add(this, [this] { seen.push_back("policy"); });
        ConsentKit::OnPolicyAcceptedAnalytics().Add(this, [this](const std::string& z) { seen.push_back("policy:" + z); });
        ConsentKit::OnSettingsSavedAnalytics().Add(this, [this](const std::string& z, const std::string& source, bool a,
                                                                bool n) {
            seen.push_back("saved:" + z + ":" + source + ":" + (a ? "1" : "0") + (n ? "1" : "0"));
        });
    }

    // A new launch: the kit forgets what it holds in memory and reads its file again.
    void Relaunch()
    {
        LocalConsentKitControls::Reset();
        // Cleared so that the list holds only what the new launch reports.
        seen.clear();
        Listen();
    }

    // Starts a decision and hands back its task. The tests read done right after this call, so
    // they rely on the decision being complete when StartDecision returns.
    static std::shared_ptr<ConsentDialogTask> Decide()
    {
        auto task = std::make_shared<ConsentDialogTask>();
        LocalConsentKitControls::StartDecision(task);
        return task;
    }

    std::vector<std::string> seen;
};

TEST_F(ConsentKitTest, AnAcceptedDialogIsNotShownAgainAndOffersTheSettingsWindow)
{
    EXPECT_FALSE(ConsentKit::IsSettingsButtonAvailable());
    auto task = Decide();
    ASSERT_TRUE(task->done);
    // A true result means the dialog has to be shown; after the relaunch below the saved answer
    // turns it to false.
    EXPECT_TRUE(task->result);
    EXPECT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::Dialog);
    EXPECT_EQ(ConsentKit::Saved().minAge, 14);
    ConsentKit::ShowPrivacySettings(); // not before the dialog was answered
    EXPECT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::Dialog);

    LocalConsentKitControls::UserAcceptAll();
    // The order matters here: both data values are reported before the policy events, so a policy
    // listener can already rely on them. Accepting everything sends no "saved" event.
    EXPECT_EQ(seen, (std::vector<std::string>{"ads=1", "analytics=1", "policy", "policy:gdpr"}));
    EXPECT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::None);

    Relaunch();
    task = Decide();
    ASSERT_TRUE(task->done);
    EXPECT_FALSE(task->result);
    EXPECT_TRUE(ConsentKit::IsSettingsButtonAvailable());
    // The stored answer is taken over silently; a relaunch does not repeat the events.
    EXPECT_TRUE(seen.empty());
}

TEST_F(ConsentKitTest, TheSettingsWindowSavesOnlyOnSaveAndBackLeavesTheChoicesAlone)
{
    Decide();
    LocalConsentKitControls::UserManage();
    // This changes the pending choice only. Going back throws it away, which is why analytics is
    // still 1 in the list compared after the save.
    LocalConsentKitControls::UserSetAnalytics(false);
    EXPECT_TRUE(LocalConsentKitControls::HandleBack()) << "the manage view goes back to the dialog";
    EXPECT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::Dialog);
    EXPECT_TRUE(LocalConsentKitControls::Pending().analytics) << "the unsaved switch is forgotten";
    LocalConsentKitControls::UserManage();
    LocalConsentKitControls::UserSetAds(false);
    LocalConsentKitControls::UserSave();
    // Saving from the manage view also answers the dialog, so the policy events come along,
    // followed by the save with its source.
    EXPECT_EQ(seen, (std::vector<std::string>{"ads=0", "analytics=1", "policy", "policy:gdpr", "saved:gdpr:dialog:01"}));

    seen.clear();
    ConsentKit::ShowPrivacySettings();
    ASSERT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::Settings);
    LocalConsentKitControls::UserSetAnalytics(false);
    EXPECT_TRUE(LocalConsentKitControls::HandleBack());
    EXPECT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::None);
    // Leaving the settings window by the back key reports nothing, and the saved analytics choice
    // stays on.
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(ConsentKit::Saved().analytics);
    EXPECT_FALSE(LocalConsentKitControls::HandleBack()) << "with no window open the game takes the key";

    ConsentKit::ShowPrivacySettings();
    LocalConsentKitControls::UserSetAnalytics(false);
    LocalConsentKitControls::UserSave();
    // Both values are reported again although only analytics changed. The policy events are absent
    // because the policy was accepted earlier.
    EXPECT_EQ(seen, (std::vector<std::string>{"ads=0", "analytics=0", "saved:gdpr:settings:00"}));
    Relaunch();
    EXPECT_FALSE(ConsentKit::Saved().analytics) << "kept in the kit's file";
    EXPECT_FALSE(ConsentKit::Saved().ads);
}

TEST_F(ConsentKitTest, ADamagedFileAsksAgainAndAnUnknownZoneFailsTheTask)
{
    Decide();
    LocalConsentKitControls::UserAcceptAll();
    // The JSON stops in the middle of a string, as after an interrupted write. The stream closes
    // with the statement, so the relaunch sees exactly these bytes.
    std::ofstream(LocalConsentKitControls::StatePath(), std::ios::trunc) << "{\"zone\":\"gd";
    Relaunch();
    auto task = Decide();
    ASSERT_TRUE(task->done);
    EXPECT_TRUE(task->result) << "a damaged file costs the decision, not the launch";

    Relaunch();
    // With the cut file gone, the unknown zone is the one thing left that can make the decision
    // fail.
    std::remove(LocalConsentKitControls::StatePath().c_str());
    ASSERT_TRUE(eng::PlatformSettings::ApplyOverride("consent.zone", "atlantis"));
    task = Decide();
    ASSERT_TRUE(task->done);
    // The task still finishes, marked as faulted and with no window open, so a caller waiting for
    // done is not left hanging.
    EXPECT_TRUE(task->faulted);
    EXPECT_EQ(LocalConsentKitControls::CurrentView(), LocalConsentKitControls::View::None);
}

// A minimum age the kit could not have saved was cast unchecked (1e30 into an int). Only a whole
// number is an age, kept within 0..99; anything else falls back to the default, the rest is kept.
TEST_F(ConsentKitTest, AMinimumAgeFromTheFileIsAWholeNumberWithinTheKitsRange)
{
    struct Case {
        const char* age;
        int expected;
    };
    // 150 is a whole number above the range and becomes 99, and -5 becomes 0. 99999999999 is whole
    // too but does not fit an int, so it gives the default 16 rather than 99.
    const Case cases[] = {{"13", 13}, {"1e30", 16}, {"-5", 0}, {"150", 99}, {"99999999999", 16}, {"\"12\"", 16}, {"12.5", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        // The age goes in as raw JSON text, so the case with inner quotes stores a string and not
        // a number.
        std::ofstream(LocalConsentKitControls::StatePath(), std::ios::trunc)
            << R"({"zone":"eu","min_age":)" << c.age << R"(,"dialog_shown":true,"policy_accepted":true,"ads":false})";
        Relaunch();
        EXPECT_EQ(ConsentKit::Saved().minAge, c.expected);
        EXPECT_TRUE(ConsentKit::Saved().policyAccepted) << "the other choices are kept";
        EXPECT_FALSE(ConsentKit::Saved().ads);
    }
}

// A pipe where the kit keeps its choices is no choice: the kit neither waits on it nor takes it for
// one, asks again, and saves the answer in a real file in its place.
TEST_F(ConsentKitTest, APipeInPlaceOfItsFileIsRefusedWithoutWaitingAndReplacedByTheNextChoice)
{
    const std::string path = LocalConsentKitControls::StatePath();
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    eng::LogCapture log(true);
    std::shared_ptr<ConsentDialogTask> task;
    // The lambda fills task on the helper's thread. The helper joins that thread before it
    // returns, so task can be read here.
    EXPECT_TRUE(testsupport::ReturnsWithoutWaiting([&] { task = Decide(); }, {path}));
    ASSERT_TRUE(task->done);
    EXPECT_TRUE(task->result) << "no saved choice: the dialog is shown";
    EXPECT_GE(log.Count(eng::LogLevel::Error, "[BoundedFile] refused"), 1);

    // Saving is timed as well: opening a pipe for writing in the ordinary way blocks until a
    // reader appears.
    EXPECT_TRUE(testsupport::ReturnsWithoutWaiting(
        [] {
            LocalConsentKitControls::UserManage();
            LocalConsentKitControls::UserSetAds(false);
            LocalConsentKitControls::UserSetAnalytics(false);
            LocalConsentKitControls::UserSave();
        },
        {path}));
    Relaunch();
    // An accepted policy after a relaunch can only have been read from the file, which shows that
    // the answer was really stored.
    EXPECT_TRUE(ConsentKit::Saved().policyAccepted);
    EXPECT_FALSE(ConsentKit::Saved().ads);
    EXPECT_FALSE(ConsentKit::Saved().analytics);
}
} // namespace
