#pragma once

#include "engine/objects/Component.h"

// Wires the few cross-component contracts of the main scene once, when it is created. It sits on
// the scene's root object and is added after everything below it exists.
class RootDI : public eng::Component
{
public:
    RootDI() = default;
    RootDI(const RootDI& other) : eng::Component(other) {}
    ~RootDI() override;

    void init();

protected:
    void Awake() override { init(); }
};
