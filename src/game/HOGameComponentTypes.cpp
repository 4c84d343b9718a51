#include "game/HOGameComponentTypes.h"

#include "game/HOGameBackground.h"
#include "game/HOGameHiddenItem.h"
#include "game/HOGameHiddenItemPatch.h"
#include "game/HOGamePassiveItem.h"
#include "game/HOGameSceneManager.h"

#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"

namespace {

// temporary until the engine registers its built-in types for templates: the scene bundles name
// SpriteRenderer, PolygonCollider2D and Camera with the fields the content pipeline writes.
void registerBuiltinSceneTypes()
{
    using eng::ComponentRegistry;
    using eng::FieldReader;
    if (!ComponentRegistry::Has("SpriteRenderer"))
        ComponentRegistry::Register<eng::SpriteRenderer>("SpriteRenderer", [](eng::SpriteRenderer& r, const FieldReader& f) {
            if (auto texture = f.GetTexture("sprite")) {
                const eng::Vector2 pivot = f.GetVector2("pivot", {0.5f, 0.5f});
                if (f.Has("rect")) {
                    const std::vector<float> rc = f.GetFloats("rect");
                    if (rc.size() == 4)
                        r.sprite = eng::Sprite::Create(texture, eng::Rect(rc[0], rc[1], rc[2], rc[3]), pivot);
                }
                if (!r.sprite)
                    r.sprite = eng::Sprite::Create(texture, pivot);
            }
            r.color = f.GetColor("color", eng::Color::white());
            r.sortingOrder = f.GetInt("sortingOrder", 0);
            const std::string material = f.GetString("material", "default");
            if (material != "default")
                r.material = eng::Material::Create(material);
        });
    if (!ComponentRegistry::Has("PolygonCollider2D"))
        ComponentRegistry::Register<eng::PolygonCollider2D>("PolygonCollider2D",
                                                            [](eng::PolygonCollider2D& c, const FieldReader& f) {
                                                                c.SetPaths(f.GetPaths("paths"));
                                                                c.SetEnabled(f.GetBool("enabled", true));
                                                            });
    if (!ComponentRegistry::Has("Camera"))
        ComponentRegistry::Register<eng::Camera>("Camera", [](eng::Camera& cam, const FieldReader& f) {
            cam.orthographicSize = f.GetFloat("orthographicSize", cam.orthographicSize);
        });
}

} // namespace

void HOGameComponentTypes::Register()
{
    using eng::ComponentRegistry;
    using eng::FieldReader;
    registerBuiltinSceneTypes();

    ComponentRegistry::Register<HOGameSceneManager>("HOGameSceneManager", [](HOGameSceneManager& m, const FieldReader& f) {
        f.GetRef("hogCamera", m.hogCamera);
        m.SceneWidth = f.GetInt("SceneWidth", m.SceneWidth);
        m.SceneHeight = f.GetInt("SceneHeight", m.SceneHeight);
        f.GetRefs("hiddenItems", m.hiddenItems);
        f.GetRef("backgroundItem", m.backgroundItem);
        f.GetRefs("passiveItems", m.passiveItems);
        f.GetRefs("patchItems", m.patchItems);
        m.leftUIItemsRect = f.GetVector2("leftUIItemsRect", m.leftUIItemsRect);
        m.rightUIItemsRect = f.GetVector2("rightUIItemsRect", m.rightUIItemsRect);
    });

    ComponentRegistry::Register<HOGameHiddenItem>("HOGameHiddenItem", [](HOGameHiddenItem& item, const FieldReader& f) {
        item.itemName = f.GetString("itemName");
        item.standardGroup = f.GetInt("standardGroup", -1);
        item.bombGroup = f.GetInt("bombGroup", -1);
        item.silhouetteDiff = f.GetInt("silhouetteDiff", -1);
        item.silhouetteLayout = f.GetInt("silhouetteLayout", -1);
        item.isClosed = f.GetBool("isClosed", false);
        f.GetRef("patchItemGO", item.patchItemGO);
        f.GetRef("_renderer", item._renderer);
        f.GetRef("_collider", item._collider);
        if (f.Has("popupSprite"))
            if (auto texture = f.GetTexture("popupSprite"))
                item.popupSprite = eng::Sprite::Create(texture, {0.0f, 0.0f});
    });

    ComponentRegistry::Register<HOGameBackground>("HOGameBackground", nullptr);
    ComponentRegistry::Register<HOGamePassiveItem>("HOGamePassiveItem", nullptr);
    ComponentRegistry::Register<HOGameHiddenItemPatch>("HOGameHiddenItemPatch", nullptr);

    if (!eng::Resources::Load<eng::Material>("Materials/DefSpriteMaterial"))
        eng::Resources::Register<eng::Material>("Materials/DefSpriteMaterial", eng::Material::CreateDefault());
}
