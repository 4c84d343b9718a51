/*
 * Creates the consent controller on a child object at start, unless the kit already has one
 * registered.
 */
#include "engine/sdk/consent/ConsentKitRoot.h"

#include "engine/objects/GameObject.h"
#include "engine/sdk/consent/ConsentController.h"
#include "engine/sdk/consent/ConsentKit.h"

namespace eng {

void ConsentKitRoot::Start()
{
    if (ConsentKit::Controller())
        return;
    GameObject::Create("ConsentController", gameObject())->AddComponent<ConsentController>();
}

}  // namespace eng
