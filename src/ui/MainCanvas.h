#pragma once

#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/ui/RectTransform.h"

namespace eng {
class CanvasScaler;
class RectTransform;
} // namespace eng

// Size information of the main UI canvas, for code that converts between screen and canvas units.
class MainCanvas : public eng::Component
{
public:
    static MainCanvas* Instance;

    MainCanvas();
    MainCanvas(const MainCanvas& other);
    ~MainCanvas() override;

    // The reference resolution, in canvas units.
    float Width() const;
    float Height() const;
    // The canvas rectangle's current size.
    float RectWidth() const;
    float RectHeight() const;
    eng::RectTransform* MainRect() const { return mRect.Get(); }
    eng::Vector2 GetCurRectSize() const;

protected:
    void Awake() override;

private:
    eng::Ref<eng::RectTransform> mRect;
    eng::Ref<eng::CanvasScaler> mScaler;
};
