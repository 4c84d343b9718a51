/*
 * Converts points between world, viewport and screen space for an orthographic view, and tracks
 * the enabled cameras. The conversions are built in layers: screen points pass through viewport
 * coordinates, and these depend on the camera's position, size and aspect. Enabling and disabling
 * maintain the registry that main and allCameras read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StaticState.h"
#include "engine/objects/Transform.h"
#include "engine/render/Screen.h"

namespace eng {

namespace {
std::vector<Camera*>& Registry()
{
    static std::vector<Camera*> list;
    return list;
}
Camera* s_main = nullptr;
// The constant exists so that its initialiser registers the reset of s_main at program start.
const bool s_registered = StaticState::Register([] { s_main = nullptr; });
}  // namespace

Rect Camera::pixelRect() const
{
    const float sw = static_cast<float>(Screen::width());
    const float sh = static_cast<float>(Screen::height());
    return Rect(rect.x * sw, rect.y * sh, rect.width * sw, rect.height * sh);
}

PixelRect Camera::pixelRectInt() const
{
    const Rect r = pixelRect();
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    // Rounding the edges instead of the size keeps neighbouring views free of gaps. Two halves of
    // a 101 pixel screen meet at 51 and become 51 and 50 wide.
    return {x0, y0, static_cast<int>(std::lround(r.xMax())) - x0, static_cast<int>(std::lround(r.yMax())) - y0};
}

float Camera::aspect() const
{
    const Rect r = pixelRect();
    // An empty view reports 1 to avoid dividing by zero.
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Rect Camera::worldView() const
{
    const Vector3 c = transform()->position();
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * aspect();
    return Rect(c.x - halfW, c.y - halfH, 2 * halfW, 2 * halfH);
}

Vector3 Camera::WorldToViewportPoint(Vector3 p) const
{
    const Vector3 c = transform()->position();
    const float h = 2.0f * orthographicSize;
    const float w = h * aspect();
    // With size 5 and the camera at y 0, a point at y 5 gives 5 / 10 + 0.5 = 1, the top edge. The
    // z result is the depth relative to the camera, which ViewportToWorldPoint adds back.
    return {(p.x - c.x) / w + 0.5f, (p.y - c.y) / h + 0.5f, p.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const
{
    const Vector3 c = transform()->position();
    const float h = 2.0f * orthographicSize;
    const float w = h * aspect();
    return {c.x + (v.x - 0.5f) * w, c.y + (v.y - 0.5f) * h, c.z + v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const
{
    const Rect px = pixelRect();
    const Vector3 v = WorldToViewportPoint(p);
    return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const
{
    const Rect px = pixelRect();
    const float vx = px.width > 0.0f ? (s.x - px.x) / px.width : 0.0f;
    const float vy = px.height > 0.0f ? (s.y - px.y) / px.height : 0.0f;
    return ViewportToWorldPoint({vx, vy, s.z});
}

Camera* Camera::main()
{
    // A disabled main camera stays marked, so it takes over again once enabled.
    if (s_main && s_main->isActiveAndEnabled()) return s_main;
    const auto& r = Registry();
    return r.empty() ? nullptr : r.front();
}

void Camera::SetAsMain() { s_main = this; }

std::vector<Camera*> Camera::allCameras()
{
    std::vector<Camera*> out = Registry();
    // Sorting a copy leaves the registry in enabling order, and the stable sort keeps that order
    // for equal depths.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::OnEnable()
{
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Camera::OnDisable() { std::erase(Registry(), this); }

void Camera::OnDestroy()
{
    if (s_main == this) s_main = nullptr;
}

}  // namespace eng
