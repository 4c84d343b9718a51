#include "engine/sdk/social/SocialAgent.h"

// A build without a social SDK: it never initialises and records nothing.
namespace eng {

void SocialAgent::Init(InitCompleteHandler, HideGameHandler) {}
bool SocialAgent::IsInitialized() { return false; }
void SocialAgent::ActivateApp() {}
void SocialAgent::SetAutoLogAppEventsEnabled(bool) {}
void SocialAgent::SetAdvertiserIDCollectionEnabled(bool) {}

bool SocialAgent::LogAppEvent(const std::string&, std::optional<float>, const std::map<std::string, std::string>&)
{
    return false;
}

}  // namespace eng
