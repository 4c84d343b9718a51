#pragma once

#include "engine/objects/Component.h"

namespace eng {

// The local store's own object, made at its first initialisation: it survives scene changes, pumps the
// store once per frame (so callbacks reach the game on the main thread during Update) and carries the
// purchase sheet.
class StoreHost : public Component {
public:
    static StoreHost* instance;

    static StoreHost* Ensure();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace eng
