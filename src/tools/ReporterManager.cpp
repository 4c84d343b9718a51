/*
 * Keeps the root object of this hierarchy alive across scene loads, marking it once.
 */
#include "tools/ReporterManager.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

void ReporterManager::OnEnable()
{
    if (mMarkedPersistent)
        return;
    mMarkedPersistent = true;
    eng::Object::DontDestroyOnLoad(transform()->root()->gameObject());
}
