#pragma once

#include <string>

#include "engine/objects/Component.h"

namespace eng {

class GameObject;

// A stand-in SDK's own object, made the way mobile SDKs make a hidden object for their callbacks: it
// survives scene changes and pumps its SDK once per frame, so every event reaches the game on the main
// thread during Update. The SDK's views (ad, purchase sheet) hang under it.
class SdkHost : public Component {
public:
    using Pump = void (*)(double realNow);
    using BuildViews = void (*)(GameObject* root);

    // Creates the object called name once; later calls return the existing one.
    static SdkHost* Ensure(const std::string& name, Pump pump, BuildViews buildViews);
    // The live object called name, or null.
    static SdkHost* Find(const std::string& name);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::string mName;
    Pump mPump = nullptr;
};

}  // namespace eng
