/*
 * Destroys the whole carrying object on Awake, not just this component.
 */
#include "services/ATTManager.h"

#include "engine/objects/GameObject.h"

void ATTManager::Awake() { eng::Object::Destroy(gameObject()); }
