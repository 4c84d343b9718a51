#pragma once

#include "engine/objects/Component.h"

// Pushes the consent flags to the outside services. It sits on the services object, which stays
// inactive until consent is settled; when the services start it pushes the flags once more, so a
// service that sets its own defaults at start-up (the ad network's "do_not_sell") ends with the
// player's choice.
class GDPRDependServices : public eng::Component
{
public:
    // The ad network's consent and its "do_not_sell" metadata.
    void UpdateAdsStates();
    // Attribution tracking, app-metrics statistics sending, the social SDK's automatic logging and
    // advertiser id.
    void UpdateAnalyticsStates();

protected:
    void Start() override;
};
