#pragma once

#include "engine/objects/Component.h"

namespace eng {

// The network's own object, made by AdNetworkAgent::Init the way mobile ad SDKs make a hidden object
// for their callbacks: it survives scene changes and pumps the network once per frame, so every event
// reaches the game on the main thread during Update. The ad views hang under it.
class AdNetworkHost : public Component {
public:
    static AdNetworkHost* instance;

    // Creates the host object once; later calls return the existing one.
    static AdNetworkHost* Ensure();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace eng
