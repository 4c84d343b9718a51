#pragma once

#include "engine/objects/Component.h"

namespace eng {

// The kit's root object: inactive in the scene until the game's consent check activates it; when it
// starts it creates the consent controller (and with it the kit's windows).
class ConsentKitRoot : public Component {
protected:
    void Start() override;
};

}  // namespace eng
