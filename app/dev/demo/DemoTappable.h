#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/PointerHandlers.h"
#include "engine/objects/Component.h"

namespace eng {
class Material;
class SpriteRenderer;
}  // namespace eng

// A shape of the demo picture: drawn as a dark silhouette until tapped, then in its colours.
// A tap is a press and release on the shape with little movement, so panning never lights one.
class DemoTappable : public eng::Component, public eng::IPointerDownHandler, public eng::IPointerClickHandler {
public:
    // Where the headless script taps it, in local units.
    eng::Vector2 aimLocal;

    bool lit() const { return mLit; }
    void SetLit(bool lit);
    eng::Event<DemoTappable*>& onLit() { return mOnLit; }

    void OnPointerDown(const eng::PointerEventData& data) override;
    void OnPointerClick(const eng::PointerEventData& data) override;

protected:
    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<eng::Material> mSilhouette;
    bool mLit = false;
    float mPulse = 0.0f;
    eng::Vector3 mBaseScale{1, 1, 1};
    eng::Event<DemoTappable*> mOnLit;
};
