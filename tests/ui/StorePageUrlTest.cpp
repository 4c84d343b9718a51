#include <gtest/gtest.h>

#include <string>

#include "core/BuildSettings.h"
#include "ui/RateGameScreen.h"

#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "engine/sdk/PlatformSettings.h"

namespace {

class StorePageUrlTest : public ::testing::Test {
protected:
    void SetUp() override { eng::StaticState::ResetAll(); }
    void TearDown() override
    {
        // The identifier is the build's and outlives a reset: the next test gets it back as it was.
        eng::Application::SetIdentifier(mIdentifier);
        eng::StaticState::ResetAll();
    }

    const std::string mIdentifier = eng::Application::identifier();
};

// Rate leads to the store app's own page where the device has that app; elsewhere to the listing's web
// page, which is the build's own: a settings file in the data folder cannot move it.
TEST_F(StorePageUrlTest, StoreAppLinkWhereTheDeviceHasTheAppWebListingElsewhere)
{
    const std::string listing = BuildSettings::StoreListingUrl();
    const struct {
        const char* name;
        bool hasStoreApp;
        const char* settings;  // platform settings text, or null for none read
        std::string expected;
    } cases[] = {
        {"store app", true, nullptr, "market://details?id=com.example.detective"},
        {"store app, listing set", true, R"({"store":{"listing_url":"https://shop.example/detective"}})",
         "market://details?id=com.example.detective"},
        {"no store app", false, nullptr, listing},
        {"no store app, listing set", false, R"({"store":{"listing_url":"https://shop.example/detective"}})", listing},
    };
    ASSERT_FALSE(listing.empty());
    for (const auto& c : cases) {
        eng::StaticState::ResetAll();
        eng::Application::SetIdentifier("com.example.detective");
        eng::Application::SetHasStoreApp(c.hasStoreApp);
        if (c.settings)
            eng::PlatformSettings::LoadText(c.settings, "test");
        EXPECT_EQ(RateGameScreen::StorePageUrl(), c.expected) << c.name;
    }
}

// A process-state reset leaves no store app behind: a test that asked for one cannot leak it into the next.
TEST_F(StorePageUrlTest, ResetForgetsTheStoreApp)
{
    eng::Application::SetHasStoreApp(true);
    eng::StaticState::ResetAll();
    EXPECT_FALSE(eng::Application::hasStoreApp());
}

}  // namespace
