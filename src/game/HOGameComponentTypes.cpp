/*
 * Registers the hidden-object components with the registry, each with a reader that copies its
 * scene fields into the new object. Fields missing from the scene mostly keep a default, so older
 * or sparse scenes still build. It also makes sure that the default sprite material can be loaded
 * by its path.
 */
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


void HOGameComponentTypes::Register()
{
    using eng::ComponentRegistry;
    using eng::FieldReader;

    ComponentRegistry::Register<HOGameSceneManager>("HOGameSceneManager", [](HOGameSceneManager& m, const FieldReader& f) {
        f.GetRef("hogCamera", m.hogCamera);
        // A size that is there but not a number leaves none (0), so the level is refused, not played at a guess.
        m.SceneWidth = f.GetInt("SceneWidth", f.Has("SceneWidth") ? 0 : m.SceneWidth);
        // A missing height keeps the component's own value. One that cannot be read becomes 0,
        // which HOGamePlayController::unwinnableReason rejects.
        m.SceneHeight = f.GetInt("SceneHeight", f.Has("SceneHeight") ? 0 : m.SceneHeight);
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
        // popupSprite is left unset when the field is absent or its texture cannot be had, so
        // users must expect null.
        if (f.Has("popupSprite"))
            if (auto texture = f.GetTexture("popupSprite"))
                item.popupSprite = eng::Sprite::Create(texture, {0.0f, 0.0f});
    });

    // These three declare no authored fields of their own, so there is nothing to read; their
    // material arrives later through SetMaterials.
    ComponentRegistry::Register<HOGameBackground>("HOGameBackground", nullptr);
    ComponentRegistry::Register<HOGamePassiveItem>("HOGamePassiveItem", nullptr);
    ComponentRegistry::Register<HOGameHiddenItemPatch>("HOGameHiddenItemPatch", nullptr);

    // Registered only when nothing loads from that path, so a supplied material takes precedence
    // over the default.
    if (!eng::Resources::Load<eng::Material>("Materials/DefSpriteMaterial"))
        eng::Resources::Register<eng::Material>("Materials/DefSpriteMaterial", eng::Material::CreateDefault());
}
