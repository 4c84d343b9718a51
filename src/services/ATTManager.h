#pragma once

#include "engine/objects/Component.h"

// The tracking-authorisation prompt of the other mobile platform. This game ships for Android, where
// there is none: the component removes its own object as soon as it is created.
class ATTManager : public eng::Component
{
protected:
    void Awake() override;
};
