#pragma once

// Privacy consent. The three flags count as granted until the player says otherwise.
class GDPRManager
{
public:
    // Read from the saved key on first use (default 1); true when the cached value is 1.
    static bool GdprAccepted();
    static bool AdsAccepted();
    static bool AnalyticsAccepted();

    // Cache and save a changed flag (the consent kit's value events end here).
    static void SetGdprAccepted(bool accepted);
    static void SetAdsAccepted(bool accepted);
    static void SetAnalyticsAccepted(bool accepted);
};
