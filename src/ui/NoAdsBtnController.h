#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <string>

namespace eng {
class Button;
}

// The ad-removal button of the start and pause screen: buys "no_ads" and hides itself once it is owned.
class NoAdsBtnController : public eng::Component
{
public:
    NoAdsBtnController() = default;
    NoAdsBtnController(const NoAdsBtnController& other) : eng::Component(other) {}

    void OnClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void onProductPurchased(const std::string& id);

    eng::Ref<eng::Button> mBtn;
};
