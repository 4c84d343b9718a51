#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class RectTransform;
}

// A thumb inside its track that shows where the zoomed view is: length track ÷ zoom, sliding
// with the view. Hidden at the default view.
class CamScroll : public eng::Component
{
public:
    enum class ScrollType
    {
        Vertical = 0,
        Horizontal = 1,
    };

    ScrollType curScrollType = ScrollType::Horizontal;
    eng::Ref<eng::RectTransform> mRT;
    float defSize = 0.0f;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void refresh();
};
