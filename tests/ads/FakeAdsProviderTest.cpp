/*
 * Checks the placeholder that stands in for a real ad: a show puts one view into the container
 * found by name, and the view's two buttons settle the result as watched or canceled. The view
 * then drops its callback and leaves the container, so the next show finds it empty. Without a
 * container the callback still comes, with NotReady, so the caller is not left waiting.
 */
#include "ads/FakeAdsProvider.h"

#include <optional>

#include "ads/AdsTestWorld.h"
#include "ads/FakeAdView.h"

#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

using adstest::AdsWorld;

namespace {

class FakeAdsProviderTest : public AdsWorld {
protected:
    void SetUp() override
    {
        AdsWorld::SetUp();
        eng::Paths::SetContentDir(std::string(SEEKCOZY_SOURCE_DIR) + "/content");
        FakeAdView::RegisterTemplateType();
        mProvider = eng::GameObject::Create("AdsProvider")->AddComponent<FakeAdsProvider>();
    }
    // The name is the only link between the container and the provider; no pointer is handed over.
    eng::GameObject* makeContainer()
    {
        eng::GameObject* container = eng::GameObject::Create(FakeAdsProvider::kContainerName);
        auto* rt = container->AddComponent<eng::RectTransform>();
        rt->SetSizeDelta({1080, 1920});
        return container;
    }
    FakeAdsProvider* mProvider = nullptr;
};

}  // namespace

TEST_F(FakeAdsProviderTest, PlaceholderCoversItsContainerAndAnswersWithItsButtons)
{
    eng::GameObject* container = makeContainer();
    EXPECT_TRUE(mProvider->AdIsReady(PlacementId::game_restart, AdTypes::Interstitial));
    EXPECT_TRUE(mProvider->AdIsReady(PlacementId::banner, AdTypes::Banner));

    struct Case {
        bool pressComplete;
        AdShowResTypes expected;
    };
    // Both rounds use the same container, so the child count of 1 in the second round also shows
    // that the first view is gone.
    for (const Case c : {Case{true, AdShowResTypes::Watched}, Case{false, AdShowResTypes::Canceled}}) {
        std::optional<AdShowResTypes> result;
        mProvider->ShowAd(PlacementId::add_time, AdTypes::Rewarded,
                          [&](AdShowResTypes r, std::string message) {
                              result = r;
                              EXPECT_TRUE(message.empty());
                          });
        ASSERT_EQ(container->childCount(), 1);
        eng::GameObject* view = container->GetChild(0);
        EXPECT_TRUE(view->activeInHierarchy());
        auto* rt = dynamic_cast<eng::RectTransform*>(view->transform());
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(rt->anchorMin(), eng::Vector2(0, 0));
        EXPECT_EQ(rt->anchorMax(), eng::Vector2(1, 1));
        EXPECT_EQ(rt->offsetMin(), eng::Vector2(0, 0));
        EXPECT_EQ(rt->offsetMax(), eng::Vector2(0, 0));
        // Corner anchors with zero offsets stretch the view over its parent, so the width comes
        // out as the container's 1080.
        EXPECT_EQ(rt->rect().width, 1080);

        auto* fake = view->GetComponent<FakeAdView>();
        ASSERT_NE(fake, nullptr);
        EXPECT_FALSE(result.has_value());
        eng::Button* button = c.pressComplete ? fake->completeBtn.Get() : fake->cancelBtn.Get();
        ASSERT_NE(button, nullptr);
        button->onClick().Invoke();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, c.expected);
        // The view is hidden at once but still exists, so the second press reaches a live button.
        // The child count is read only after a short Run, when the view has been removed.
        EXPECT_FALSE(view->activeSelf());
        button->onClick().Invoke();  // the completion was forgotten: nothing more happens
        Run(0.05);
        EXPECT_EQ(container->childCount(), 0);
    }
}

TEST_F(FakeAdsProviderTest, WithoutItsContainerTheShowFailsInsteadOfHanging)
{
    eng::LogCapture log(true);
    std::optional<AdShowResTypes> result;
    mProvider->ShowAd(PlacementId::hint, AdTypes::Rewarded, [&](AdShowResTypes r, std::string) { result = r; });
    // Nothing runs between the show and this check: the failure has to be reported from inside
    // ShowAd.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, AdShowResTypes::NotReady);
    EXPECT_TRUE(log.Contains("[FakeAdsProvider::ShowAd] no FakeAdsContainer"));
}
