#pragma once

#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {
class Button;
class GameObject;
class TextLabel;
} // namespace eng

// A booster button with its count badge. Several owners may lock it at once (the level around a
// hint, the internet check); it is usable only when every lock has been given back.
class BoosterBaseBtn : public eng::Component
{
public:
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::TextLabel> countText;
    eng::Ref<eng::GameObject> counterPanel;
    eng::Ref<eng::GameObject> adsPanel;
    int32_t lockCounter = 0;

    eng::Event<>& OnClick();
    virtual void EnableBtn(bool enable);
    void onCountChanged(int newCount);
};
