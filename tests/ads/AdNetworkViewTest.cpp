/*
 * Shows simulated ads on a headless screen and checks them by pixel colour, label text and button
 * state. The fixture makes the platform current before it starts the ad network with three ad
 * units; each test then requests an ad, runs the world for a set time and looks at the view or at
 * a rendered frame. Frames are also written as PNG files to a temporary folder if an image codec
 * is present, but the checks read the pixels in memory.
 */
#include "engine/sdk/local/ads/LocalAdNetworkControls.h"
#include "engine/sdk/local/ads/AdNetworkView.h"

#include <filesystem>

#include "ads/AdsTestWorld.h"

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/sdk/ads/AdNetworkAgent.h"
#include "engine/sdk/local/SdkHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

using adstest::AdsWorld;
using eng::AdNetworkAgent;
using eng::LocalAdNetworkControls;

namespace {

// The ad views drawn headless on a 540x960 screen; probe pixels are read from the frame.
class AdNetworkViewTest : public AdsWorld {
protected:
    void SetUp() override
    {
        AdsWorld::SetUp();
        eng::HeadlessPlatform::Options options;
        options.width = 540;
        options.height = 960;
        mPlatform = std::make_unique<eng::HeadlessPlatform>(options);
        mPlatform->MakeCurrent();
        AdNetworkAgent::Init("0a1b2c3d", {eng::AdNetworkUnit::RewardedVideo, eng::AdNetworkUnit::Interstitial,
                                          eng::AdNetworkUnit::Banner});
        Run(0.1);
    }
    // The world goes first, while the platform still exists; the reverse order would leave its
    // teardown running without a platform.
    void TearDown() override
    {
        AdsWorld::TearDown();
        mPlatform.reset();
    }
    eng::PixelBuffer frame(const std::string& pngName)
    {
        eng::RenderPipeline::RenderFrame();
        eng::PixelBuffer pixels = eng::RenderDevice::Current()->ReadFrame();
        const auto dir = std::filesystem::temp_directory_path() / "seekcozy_ad_screens";
        std::filesystem::create_directories(dir);
        std::string error;
        if (eng::ImageCodec::Current())
            eng::ImageCodec::Current()->WritePng((dir / pngName).string(), pixels, error);
        return pixels;
    }
    // Pixel at a point given as fractions of the screen from the bottom-left corner.
    static std::array<int, 3> at(const eng::PixelBuffer& p, float fx, float fy)
    {
        const int x = static_cast<int>(fx * (p.width - 1));
        // Rows count from the top while fy counts from the bottom, hence the flip: on a frame 960
        // rows high, fy 0.2 gives 0.8 * 959, row 767.
        const int y = static_cast<int>((1.0f - fy) * (p.height - 1));
        const auto* px = p.At(x, y);
        return {px[0], px[1], px[2]};
    }
    eng::AdNetworkView* view() const
    {
        return eng::SdkHost::Find("AdNetworkAgent")->gameObject()->GetComponentInChildren<eng::AdNetworkView>(true);
    }

    std::unique_ptr<eng::HeadlessPlatform> mPlatform;
};

}  // namespace

TEST_F(AdNetworkViewTest, RewardedVideoCoversTheScreenWithItsCountdownAndButtons)
{
    AdNetworkAgent::ShowRewardedVideo("add_time");
    Run(1.0);
    const auto pixels = frame("ad_rewarded.png");
    ASSERT_FALSE(pixels.Empty());
    const auto backdrop = at(pixels, 0.3f, 0.5f);
    EXPECT_LT(backdrop[0], 40);
    EXPECT_LT(backdrop[2], 70);
    EXPECT_GT(backdrop[2], backdrop[0]) << "the dark blue backdrop";
    const auto learnMore = at(pixels, 0.5f, 0.2f);
    EXPECT_GT(learnMore[2], 180) << "the blue learn-more button";
    EXPECT_EQ(view()->countdown->text(), "Reward in 4");

    // After 1 s the label still promised 4 s; another 4.1 s makes 5.1 s, just past the reward
    // moment.
    Run(4.1);
    EXPECT_EQ(view()->countdown->text(), "Reward granted");
    frame("ad_rewarded_granted.png");
    // Presses the view's own button, so the path from the click to the hidden full-screen object
    // is tested too.
    view()->closeBtn->onClick().Invoke();
    Run(0.1);
    EXPECT_FALSE(view()->fullscreen->activeSelf());
}

TEST_F(AdNetworkViewTest, InterstitialCloseButtonWaitsTwoSeconds)
{
    AdNetworkAgent::LoadInterstitial();
    Run(0.1);
    AdNetworkAgent::ShowInterstitial("game_restart");
    Run(0.5);
    EXPECT_FALSE(view()->closeBtn->interactable);
    // At 0.5 s about 1.5 s of the wait remain and the label says 2, so the countdown rounds up.
    EXPECT_EQ(view()->countdown->text(), "Close in 2");
    frame("ad_interstitial.png");
    // Brings the total to 2.1 s, just past the two-second wait.
    Run(1.6);
    EXPECT_TRUE(view()->closeBtn->interactable);
}

TEST_F(AdNetworkViewTest, BannerIsAStripAlongTheBottom)
{
    AdNetworkAgent::LoadBanner(eng::BannerSize::Standard, eng::BannerPosition::Bottom);
    // No show call follows: loading alone puts the strip on the screen.
    Run(0.1);
    const auto pixels = frame("ad_banner.png");
    // 50 of 1920 canvas units: the strip is about 25 pixels high on a 960-pixel screen.
    const auto strip = at(pixels, 0.1f, 0.01f);
    EXPECT_GT(strip[0], 200);
    EXPECT_GT(strip[1], 200);
    // Height 0.05 is about 48 pixels up, clear of the strip; the probe at 0.01 is about 10 pixels
    // up, inside it.
    const auto above = at(pixels, 0.1f, 0.05f);
    EXPECT_NE(above, strip);
    AdNetworkAgent::DestroyBanner();
    Run(0.1);
    EXPECT_FALSE(view()->banner->activeSelf());
}
