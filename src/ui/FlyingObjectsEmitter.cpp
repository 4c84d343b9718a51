/*
 * Starts the flight of a game object by adding a FlyingObject to it and handing over the flight's
 * settings. The two shorter ThrowGO overloads fill in defaults and end in the full one. The
 * current emitter and its transform are kept in static pointers; the transform is set in Awake, so
 * it is null before that.
 */
#include "ui/FlyingObjectsEmitter.h"

#include "ui/FlyingObject.h"

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"

FlyingObjectsEmitter* FlyingObjectsEmitter::instance = nullptr;
eng::Transform* FlyingObjectsEmitter::container = nullptr;

namespace {
const bool kResetRegistered = [] {
    eng::StaticState::Register([] {
        FlyingObjectsEmitter::instance = nullptr;
        FlyingObjectsEmitter::container = nullptr;
    });
    return true;
}();
}

FlyingObjectsEmitter::FlyingObjectsEmitter()
{
    eng::SingleInstance<FlyingObjectsEmitter>::Take(instance, this);
}

FlyingObjectsEmitter::FlyingObjectsEmitter(const FlyingObjectsEmitter& other)
    : eng::Component(other), starTemplate(other.starTemplate), moneyGoldTemplate(other.moneyGoldTemplate)
{
    eng::SingleInstance<FlyingObjectsEmitter>::Take(instance, this);
}

FlyingObjectsEmitter::~FlyingObjectsEmitter()
{
    // Cleared when Release returns true, so destroying an emitter that is not the current one
    // leaves the container in place.
    if (eng::SingleInstance<FlyingObjectsEmitter>::Release(instance, this)) {
        container = nullptr;
    }
}

void FlyingObjectsEmitter::Awake()
{
    eng::SingleInstance<FlyingObjectsEmitter>::Take(instance, this);
    container = transform();
}

// Defaults to an offset power of 1, no rotation and the normal bend side.
void FlyingObjectsEmitter::ThrowGO(eng::GameObject* sourceGO, eng::Vector3 endPos, float endScale, float speed,
                                   eng::Ease easeType, std::function<void()> onEndThrow)
{
    ThrowGO(sourceGO, endPos, endScale, speed, easeType, 1.0f, false, false, std::move(onEndThrow));
}

void FlyingObjectsEmitter::ThrowGO(eng::GameObject* sourceGO, eng::Vector3 endPos, float endScale, float speed,
                                   eng::Ease easeType, bool revertMiddlePoint, std::function<void()> onEndThrow)
{
    ThrowGO(sourceGO, endPos, endScale, speed, easeType, 1.0f, false, revertMiddlePoint, std::move(onEndThrow));
}

void FlyingObjectsEmitter::ThrowGO(eng::GameObject* sourceGO, eng::Vector3 endPos, float endScale, float speed,
                                   eng::Ease easeType, float offsetPower, bool needRotate, bool revertMiddlePoint,
                                   std::function<void()> onEndThrow)
{
    // Without a source there is no flight, but the callback still runs, before this call returns,
    // so a caller waiting for the landing is not left hanging.
    if (!sourceGO) {
        if (onEndThrow)
            onEndThrow();
        return;
    }
    FlyingObject* flying = sourceGO->AddComponent<FlyingObject>();
    flying->ThrowGO(endPos, endScale, speed, easeType, offsetPower, needRotate, revertMiddlePoint,
                    std::move(onEndThrow));
}
