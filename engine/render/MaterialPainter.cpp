/*
 * Turns a mesh and its material into draw-list entries, choosing the path by the material's kind.
 * Sprites go through unchanged, silhouettes have the caller's vertex colours rewritten first, and
 * spotlights ignore the mesh and get rings of their own from BuildSpotlight. The spotlight path
 * also narrows the list's clip for its one entry and then puts the earlier clip back.
 */
#include "engine/render/MaterialPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/PixelRect.h"

namespace eng {

namespace {
// Points on each ring. BuildSpotlight's index arithmetic relies on every ring having exactly this
// many.
constexpr int kSegments = 72;
constexpr int kSoftRings = 6;
// One spotlight radius unit is this fraction of the area's height: radius 4 rings a thumb-sized
// button, and the radius a tutorial opens up to (30) reaches past the screen's edges from its middle.
constexpr float kUnitsPerHeight = 45.0f;

// Cubic ease with zero slope at both ends, so the soft edge meets the clear hole and the full tint
// without a crease: 0.25 gives 0.15625, 0.5 gives 0.5.
float SmoothStep01(float t)
{
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
}  // namespace

void MaterialPainter::BuildSpotlight(const Material& m, const Rect& area, Color tint, std::vector<Vertex>& v,
                                     std::vector<int>& idx)
{
    // Emptied before the early return below, so a flat area yields an empty mesh rather than stale
    // triangles.
    v.clear();
    idx.clear();
    const Vector4 pos = m.GetVector("_Position");
    const float radius = std::max(0.0f, m.GetFloat("_Radius", 3.5f));
    const float soft = std::max(0.0f, m.GetFloat("_SmoothStep", 1.0f));
    const float aspect = m.GetFloat("_Aspect", 1.0f) > 0.0f ? m.GetFloat("_Aspect", 1.0f) : 1.0f;

    // Centre from -1..1 across the area; unit lengths in pixels along each axis, so that with
    // _Aspect = height / width the circle is round on screen.
    const float cx = area.x + (pos.x + 1.0f) * 0.5f * area.width;
    const float cy = area.y + (pos.y + 1.0f) * 0.5f * area.height;
    const float unitY = area.height / kUnitsPerHeight;
    // For a 1600x900 area with _Aspect 0.5625, unitY is 900 / 45 = 20 and unitX is 1600 * 0.5625 /
    // 45 = 20, so the two axes match.
    const float unitX = area.width * aspect / kUnitsPerHeight;
    if (unitX <= 0.0f || unitY <= 0.0f) return;

    // Far ring: beyond every corner of the area.
    float far = radius + soft + 1.0f;
    for (Vector2 c : {area.min(), area.max(), Vector2{area.x, area.yMax()}, Vector2{area.xMax(), area.y}}) {
        const float dx = (c.x - cx) / unitX;
        const float dy = (c.y - cy) / unitY;
        // The ring is a polygon whose sides cut slightly inside its circle; the extra 5% and one
        // unit keep the corners covered.
        far = std::max(far, std::sqrt(dx * dx + dy * dy) * 1.05f + 1.0f);
    }

    std::vector<float> radii;
    std::vector<float> alphas;
    if (soft > 0.0f) {
        for (int i = 0; i <= kSoftRings; ++i) {
            const float t = static_cast<float>(i) / kSoftRings;
            // With radius 3.5 and soft 1, i = 3 gives a ring at 4.0 with half the tint's alpha.
            // The first ring has alpha 0, the last full alpha.
            radii.push_back(radius + soft * t);
            alphas.push_back(SmoothStep01(t));
        }
    } else {
        radii.push_back(radius);
        alphas.push_back(1.0f);
    }
    radii.push_back(far);
    alphas.push_back(1.0f);

    for (size_t r = 0; r < radii.size(); ++r) {
        for (int s = 0; s < kSegments; ++s) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
            Vertex vert;
            vert.x = cx + std::cos(a) * radii[r] * unitX;
            vert.y = cy + std::sin(a) * radii[r] * unitY;
            vert.color = tint.WithAlpha(tint.a * alphas[r]);
            v.push_back(vert);
        }
    }
    for (size_t r = 0; r + 1 < radii.size(); ++r) {
        const int inner = static_cast<int>(r) * kSegments;
        const int outer = inner + kSegments;
        for (int s = 0; s < kSegments; ++s) {
            // Wraps 71 back to 0, which closes the ring.
            const int n = (s + 1) % kSegments;
            idx.insert(idx.end(), {inner + s, outer + s, outer + n, inner + s, outer + n, inner + n});
        }
    }
    // A radius of zero leaves no hole: fill the disc too.
    if (radius <= 0.0f && soft <= 0.0f) {
        Vertex centre;
        centre.x = cx;
        centre.y = cy;
        centre.color = tint;
        v.push_back(centre);
        const int c = static_cast<int>(v.size()) - 1;
        for (int s = 0; s < kSegments; ++s) idx.insert(idx.end(), {c, s, (s + 1) % kSegments});
    }
}

void MaterialPainter::Draw(DrawList& list, const Material* material, const Texture* texture, std::vector<Vertex>& vertices,
                           const std::vector<int>& indices, const Rect& screenArea, Color tint)
{
    const MaterialKind kind = material ? material->kind() : MaterialKind::Sprite;
    switch (kind) {
    case MaterialKind::Sprite:
        list.Add(texture, TextureVariant::Normal, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                 static_cast<int>(indices.size()));
        return;
    case MaterialKind::Silhouette: {
        const Vector4 c = material->GetVector("_Color", {0, 0, 0, 1});
        // The material replaces the colour but only scales the alpha, so a vertex at 0.5 under a
        // _Color alpha of 0.5 ends at 0.25. This writes into the caller's vertices.
        for (Vertex& v : vertices) v.color = Color(c.x, c.y, c.z, v.color.a * c.w);
        list.Add(texture, TextureVariant::WhiteFlat, vertices.data(), static_cast<int>(vertices.size()),
                 indices.data(), static_cast<int>(indices.size()));
        return;
    }
    case MaterialKind::Spotlight: {
        std::vector<Vertex> sv;
        std::vector<int> si;
        BuildSpotlight(*material, screenArea, tint, sv, si);
        // The darkening stops at the area's edges.
        const std::optional<PixelRect> outer = list.clip();
        // Rounded outwards so partly covered edge pixels stay in: 10.4 to 20.2 becomes 10 to 21.
        int x0 = static_cast<int>(std::floor(screenArea.x));
        int y0 = static_cast<int>(std::floor(screenArea.y));
        int x1 = static_cast<int>(std::ceil(screenArea.xMax()));
        int y1 = static_cast<int>(std::ceil(screenArea.yMax()));
        if (outer) {
            x0 = std::max(x0, outer->x);
            y0 = std::max(y0, outer->y);
            x1 = std::min(x1, outer->x + outer->w);
            y1 = std::min(y1, outer->y + outer->h);
        }
        // An area that doesn't overlap the outer clip would give a negative size; zero makes the
        // rectangle empty instead.
        PixelRect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        list.SetClip(&clip);
        list.Add(nullptr, TextureVariant::Normal, sv.data(), static_cast<int>(sv.size()), si.data(),
                 static_cast<int>(si.size()));
        list.SetClip(outer ? &*outer : nullptr);
        return;
    }
    }
}

}  // namespace eng
