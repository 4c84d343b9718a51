#include "services/GDPRManager.h"

#include "engine/core/StaticState.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

int s_gdprAccepted = -1;
int s_adsAccepted = -1;
int s_analyticsAccepted = -1;

const bool s_registered = eng::StaticState::Register([] {
    s_gdprAccepted = -1;
    s_adsAccepted = -1;
    s_analyticsAccepted = -1;
});

bool Read(int& cache, const char* key)
{
    if (cache == -1)
        cache = eng::PlayerPrefs::GetInt(key, 1);
    return cache == 1;
}

void Write(int& cache, const char* key, bool accepted)
{
    cache = accepted ? 1 : 0;
    eng::PlayerPrefs::SetInt(key, cache);
    eng::PlayerPrefs::Save();
}

} // namespace

bool GDPRManager::GdprAccepted() { return Read(s_gdprAccepted, "savedata_gdpr_accepted"); }
bool GDPRManager::AdsAccepted() { return Read(s_adsAccepted, "savedata_gdpr_ads_accepted"); }
bool GDPRManager::AnalyticsAccepted() { return Read(s_analyticsAccepted, "savedata_gdpr_analytics_accepted"); }
void GDPRManager::SetGdprAccepted(bool accepted) { Write(s_gdprAccepted, "savedata_gdpr_accepted", accepted); }
void GDPRManager::SetAdsAccepted(bool accepted) { Write(s_adsAccepted, "savedata_gdpr_ads_accepted", accepted); }
void GDPRManager::SetAnalyticsAccepted(bool accepted)
{
    Write(s_analyticsAccepted, "savedata_gdpr_analytics_accepted", accepted);
}
