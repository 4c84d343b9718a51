#pragma once

#include "engine/objects/Component.h"

namespace eng {

// The analytics SDKs' hidden object: it survives scene changes and runs the social SDK's pending initialisation
// and pumps every journal's delivery to the collector once per frame on the main thread.
class AnalyticsJournalHost : public Component {
public:
    static AnalyticsJournalHost* instance;

    static AnalyticsJournalHost* Ensure();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace eng
