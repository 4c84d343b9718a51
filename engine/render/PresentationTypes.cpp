/*
 * Teaches the component registry to fill three components from template fields. Each name is
 * looked up first, so a second call registers nothing twice. The functions given to the registry
 * read through a FieldReader and name a fallback for most fields.
 */
#include "engine/render/PresentationTypes.h"

#include <string>
#include <vector>

#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"

namespace eng {

void PresentationTypes::Register()
{
    if (!ComponentRegistry::Has("SpriteRenderer")) {
        ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& r, const FieldReader& f) {
            const Vector2 pivot = f.GetVector2("pivot", {0.5f, 0.5f});
            if (auto texture = f.GetTexture("sprite")) {
                const std::vector<float> rc = f.GetFloats("rect");
                if (rc.size() == 4) r.sprite = Sprite::Create(texture, Rect(rc[0], rc[1], rc[2], rc[3]), pivot);
                else r.sprite = Sprite::Create(texture, pivot);
                // Warns only when the field is there with the wrong count; an absent "rect" means
                // the whole image.
                if (rc.size() != 4 && f.Has("rect")) f.Warn("\"rect\" needs four numbers; using the whole image");
            }
            r.color = f.GetColor("color", Color::white());
            r.sortingOrder = f.GetInt("sortingOrder", 0);
            const std::string material = f.GetString("material", "default");
            // The name "default" creates nothing and leaves r.material as it was.
            if (material != "default") r.material = Material::Create(material);
        });
    }
    if (!ComponentRegistry::Has("PolygonCollider2D")) {
        ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D", [](PolygonCollider2D& c, const FieldReader& f) {
            c.SetPaths(f.GetPaths("paths"));
            c.SetEnabled(f.GetBool("enabled", true));
        });
    }
    if (!ComponentRegistry::Has("Camera")) {
        ComponentRegistry::Register<Camera>("Camera", [](Camera& cam, const FieldReader& f) {
            // The camera's own values serve as defaults, so a missing field keeps what the
            // component started with.
            cam.orthographicSize = f.GetFloat("orthographicSize", cam.orthographicSize);
            cam.depth = f.GetFloat("depth", cam.depth);
            const std::vector<float> rc = f.GetFloats("rect");
            // Any other count leaves the viewport unchanged, without a warning.
            if (rc.size() == 4) cam.rect = Rect(rc[0], rc[1], rc[2], rc[3]);
            cam.backgroundColor = f.GetColor("backgroundColor", cam.backgroundColor);
        });
    }
}

}  // namespace eng
