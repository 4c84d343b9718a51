#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class TextLabel;
}

// "150%" while the player is zoomed in; hidden at the default view.
class CamZoomInfo : public eng::Component
{
public:
    eng::Ref<eng::TextLabel> zoomText;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void refresh();
};
