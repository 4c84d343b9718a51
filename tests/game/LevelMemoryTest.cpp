#include "LevelTestWorld.h"

#include "engine/objects/World.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace {

// Every scene manager in the object world, the assets (templates) included.
int SceneManagersAlive()
{
    int n = 0;
    for (eng::GameObject* root : eng::World::roots())
        n += static_cast<int>(root->GetComponentsInChildren<HOGameSceneManager>(true).size());
    return n;
}

} // namespace

class LevelMemoryTest : public LevelTestWorld
{
protected:
    void Unload()
    {
        bool done = false;
        controller->UnloadUnUsed([&] { done = true; });
        for (int i = 0; i < 10 && !done; ++i)
            Frames(1);
        ASSERT_TRUE(done);
    }

    void WinLevel()
    {
        while (!Searched().empty()) {
            HOGameHiddenItem* item = Searched().front();
            ASSERT_TRUE(FindWithFingers(item)) << item->itemName << " cannot be reached";
            Seconds(0.6f);
        }
        Seconds(2.0f);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, FinishResults::Success);
    }
};

// Levels of different scenes and modes, won, abandoned mid-level and replayed: after each unload
// the textures alive are the ones there were before the first level, to the byte, and nothing of
// the level (its copy, its template, the panel's pictures of its items) is left.
TEST_F(LevelMemoryTest, TextureBytesAliveReturnToTheirValueAfterEachUnload)
{
    const std::int64_t bytesBefore = eng::Texture::AliveBytes();
    const int texturesBefore = eng::Texture::AliveCount();
    struct Case {
        int level;
        bool win;
    };
    const Case cases[] = {{4, true}, {10, false}, {10, true}, {5, false}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.win ? " won" : " left mid-level"));
        PlayLevel(c.level);
        ASSERT_NE(Scene(), nullptr);
        EXPECT_GT(eng::Texture::AliveBytes(), bytesBefore + 2048 * 1536 * 4 / 2) << "the level's picture is loaded";
        if (c.win)
            WinLevel();
        else
            Seconds(3.0f);
        Unload();
        EXPECT_EQ(eng::Texture::AliveBytes(), bytesBefore);
        EXPECT_EQ(eng::Texture::AliveCount(), texturesBefore);
        EXPECT_EQ(SceneManagersAlive(), 0) << "neither the level's copy nor its template stays";
        EXPECT_EQ(eng::Resources::looseAssetCount(), 0);
        for (const auto& slot : items->images)
            EXPECT_EQ(slot->img->sprite, nullptr) << "the panel lets go of the items' pictures";
    }
}
