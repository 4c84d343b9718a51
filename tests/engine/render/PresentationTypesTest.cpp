/*
 * Builds a small object tree from JSON text and checks that the field values arrive in the sprite
 * and collider components. The image comes from a callback that serves PNG bytes from memory, so
 * the template needs no asset folder. Order matters: static state is reset, the platform is
 * created, the component types are registered, and then the PNG is made and the template built.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/PresentationTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/TemplateBuilder.h"
#include "engine/resources/TemplateContext.h"

using namespace eng;

namespace {

std::vector<std::uint8_t> PngBytes(int w, int h)
{
    PixelBuffer px(w, h);
    std::string error;
    const std::string path = Paths::Join(Paths::UseTemporaryDataDir(), "sheet.png");
    // Goes through the current codec, so one must be set before this helper is called. The pixel
    // contents do not matter to the test, just the size.
    ImageCodec::Current()->WritePng(path, px, error);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(PresentationTypesTest, SceneTemplateFieldsBuildSpritesAndColliders)
{
    StaticState::ResetAll();
    HeadlessPlatform platform;
    // Clears these names first, so the components built below come from the registration under
    // test.
    for (const char* t : {"SpriteRenderer", "PolygonCollider2D", "Camera"}) ComponentRegistry::Unregister(t);
    PresentationTypes::Register();
    const std::vector<std::uint8_t> png = PngBytes(200, 100);
    // The callback holds png by reference, so png must outlive the context. Any other path counts
    // as missing.
    TemplateContext ctx("test", [&](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
        if (path == "sheet.png") return png;
        return std::nullopt;
    });
    const char* json = R"({"name": "Item", "transform": {"position": [10, 20, 0]}, "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "sheet.png", "rect": [50, 0, 100, 50], "pivot": [0, 1],
          "color": [1, 0.5, 0.25, 0.75], "sortingOrder": 7, "material": "silhouette"}},
        {"type": "PolygonCollider2D", "fields": {"paths": [[[0, 0], [100, 0], [100, -50]]], "enabled": false}}],
      "children": [{"name": "Whole", "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "sheet.png", "rect": [1, 2, 3]}}]}]})";
    LogCapture log(true);
    GameObject* root = TemplateBuilder::BuildFromText(json, ctx);
    ASSERT_NE(root, nullptr);
    auto* r = root->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->sprite);
    EXPECT_EQ(r->sprite->rect(), Rect(50, 0, 100, 50));
    // The pivot (0, 1) is a fraction of the 100 x 50 rect, so the lower-left corner lies at (-0 *
    // 100, -1 * 50) = (0, -50), with one unit per pixel.
    EXPECT_EQ(r->sprite->localBounds(), Rect(0, -50, 100, 50));  // pivot at the top-left
    EXPECT_EQ(r->sortingOrder, 7);
    EXPECT_EQ(r->color, Color(1, 0.5f, 0.25f, 0.75f));
    ASSERT_TRUE(r->material);
    EXPECT_EQ(r->material->kind(), MaterialKind::Silhouette);
    auto* c = root->GetComponent<PolygonCollider2D>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(c->pathCount(), 1);
    // At x = 90 the triangle spans y from -45 to 0, so -10 is inside. The test answers although
    // the collider is disabled.
    EXPECT_TRUE(c->OverlapLocalPoint({90, -10}));

    // A rect that is not four numbers falls back to the whole image, with a warning.
    GameObject* whole = root->Find("Whole");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->GetComponent<SpriteRenderer>()->sprite->rect(), Rect(0, 0, 200, 100));
    EXPECT_TRUE(log.Contains("rect"));
    StaticState::ResetAll();
}
