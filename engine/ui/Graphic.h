#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Vertex.h"
#include "engine/ui/CanvasElement.h"

namespace eng {

class Canvas;
class RectTransform;
class Texture;
class Transform;

// A visible UI element in a RectTransform: a colour, an optional material, and whether presses
// can hit it (raycastTarget). Subclasses build a mesh in the rectangle's local units.
class Graphic : public Component, public CanvasElement {
public:
    Graphic() = default;
    Graphic(const Graphic& other) = default;

    Color color = Color::white();
    bool raycastTarget = true;
    std::shared_ptr<Material> material;

    RectTransform* rectTransform() const;

    void DrawInCanvas(DrawList& list, const CanvasDrawContext& context) const override;

    // Local-space mesh: positions in the rectangle's units, colours white (the draw applies the
    // colour), texture coordinates for mainTexture().
    virtual void PopulateMesh(std::vector<Vertex>& vertices, std::vector<int>& indices) const = 0;
    virtual const Texture* mainTexture() const { return nullptr; }

    // A UI graphic raycast test at a canvas point.
    virtual bool Raycast(Vector2 canvasPoint) const;

    // The outermost canvas above it (cached; checked against the hierarchy on each call).
    Canvas* rootCanvas() const;
    // Enabled graphics, in no particular order.
    static const std::vector<Graphic*>& all();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    mutable Ref<Canvas> mCanvas;
    mutable RectTransform* mRect = nullptr;
    mutable const Transform* mRectFor = nullptr;
};

}  // namespace eng
