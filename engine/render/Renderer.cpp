/*
 * Keeps the list of enabled renderers and defines their drawing order.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/objects/Transform.h"

namespace eng {

namespace {
// Built on first use, so it exists however early a renderer is enabled.
std::vector<Renderer*>& Registry()
{
    static std::vector<Renderer*> list;
    return list;
}
long long s_nextSerial = 0;
}  // namespace

// mSerial isn't copied: the copy gets its own in Awake, so it sorts as a newer object.
Renderer::Renderer(const Renderer& other) : Component(other), sortingOrder(other.sortingOrder), layer(other.layer) {}

void Renderer::Awake() { mSerial = ++s_nextSerial; }

void Renderer::OnEnable()
{
    auto& r = Registry();
    // Guards against a double entry, which would draw the renderer twice.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Renderer::OnDisable() { std::erase(Registry(), this); }

const std::vector<Renderer*>& Renderer::all() { return Registry(); }

bool Renderer::DrawsBefore(const Renderer* a, const Renderer* b)
{
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    const float za = a->transform()->position().z;
    const float zb = b->transform()->position().z;
    if (za != zb) return za > zb;
    return a->mSerial < b->mSerial;
}

}  // namespace eng
