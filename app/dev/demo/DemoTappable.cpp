/*
 * Swaps a sprite from a silhouette material to its default one on the first tap, tells listeners
 * and plays a short scale pop.
 */
#include "DemoTappable.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/objects/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

void DemoTappable::Awake()
{
    mBaseScale = transform()->localScale();
    // The silhouette must exist before SetLit(false) assigns it.
    mSilhouette = eng::Material::CreateSilhouette();
    mSilhouette->SetVector("_Color", {0.1f, 0.08f, 0.16f, 0.85f});
    SetLit(false);
}

void DemoTappable::SetLit(bool lit)
{
    mLit = lit;
    if (auto* r = GetComponent<eng::SpriteRenderer>()) r->material = lit ? nullptr : mSilhouette;
    if (lit) {
        mPulse = 1.0f;
        mOnLit.Invoke(this);
    }
}

void DemoTappable::OnPointerDown(const eng::PointerEventData&) {}

void DemoTappable::OnPointerClick(const eng::PointerEventData& data)
{
    if ((data.position - data.pressPosition).magnitude() > 20.0f) return;
    if (!mLit) SetLit(true);
}

void DemoTappable::Update()
{
    // A short pop when lit.
    if (mPulse <= 0.0f) return;
    // The pulse runs from 1 to 0 in a third of a second. The sine peaks halfway at 1.25 times the
    // base scale and ends back at it.
    mPulse = std::max(0.0f, mPulse - eng::Time::deltaTime() * 3.0f);
    const float s = 1.0f + 0.25f * std::sin(mPulse * 3.14159f);
    transform()->SetLocalScale(mBaseScale * s);
}
