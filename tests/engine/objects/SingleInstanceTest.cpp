/*
 * Checks the two ways a shared pointer to the one live component is claimed: Take lets the
 * newcomer replace the holder, while KeepFirst leaves a holder in place. Under both, Release
 * clears the pointer only for the component it currently holds and reports whether it did. The
 * tests share Solo::instance, so the fixture clears it before each of them.
 */
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"

#include <gtest/gtest.h>

namespace {

struct Solo : eng::Component {
    static Solo* instance;
};
Solo* Solo::instance = nullptr;

class SingleInstanceTest : public ::testing::Test {
public:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        // The pointer is a plain static and can outlive a test: the KeepFirst test ends with it
        // still set to second.
        Solo::instance = nullptr;
    }
    void TearDown() override { eng::StaticState::ResetAll(); }
};

TEST_F(SingleInstanceTest, AnOldInstanceGoingDoesNotClearItsSuccessor)
{
    using S = eng::SingleInstance<Solo>;
    Solo* first = eng::GameObject::Create("A")->AddComponent<Solo>();
    Solo* second = eng::GameObject::Create("B")->AddComponent<Solo>();
    S::Take(Solo::instance, first);
    S::Take(Solo::instance, second);
    EXPECT_EQ(Solo::instance, second);
    // first lost the pointer to second above, so its release must be a no-op.
    EXPECT_FALSE(S::Release(Solo::instance, first));
    EXPECT_EQ(Solo::instance, second);
    EXPECT_TRUE(S::Release(Solo::instance, second));
    EXPECT_EQ(Solo::instance, nullptr);
}

TEST_F(SingleInstanceTest, KeepFirstRefusesASecondLiveInstanceOnly)
{
    using S = eng::SingleInstance<Solo>;
    Solo* first = eng::GameObject::Create("A")->AddComponent<Solo>();
    Solo* second = eng::GameObject::Create("B")->AddComponent<Solo>();
    EXPECT_TRUE(S::KeepFirst(Solo::instance, first));
    EXPECT_TRUE(S::KeepFirst(Solo::instance, first)) << "waking again is no second instance";
    EXPECT_FALSE(S::KeepFirst(Solo::instance, second));
    EXPECT_EQ(Solo::instance, first);

    // Once the first has given its pointer back, a newcomer takes over.
    EXPECT_TRUE(S::Release(Solo::instance, first));
    EXPECT_TRUE(S::KeepFirst(Solo::instance, second));
    EXPECT_EQ(Solo::instance, second);
}

} // namespace
