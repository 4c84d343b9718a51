#include "engine/sdk/attribution/AttributionAgent.h"

#include "engine/core/Log.h"

// A build without an attribution SDK: it never starts, and every event is dropped.
namespace eng {

void AttributionAgent::SetIsDebug(bool) {}

bool AttributionAgent::InitSDK(const std::string&, const std::string&, AttributionConversionListener)
{
    eng::Log::Info("[Attribution] unavailable in this build");
    return false;
}

void AttributionAgent::StartSDK() {}
void AttributionAgent::StopTracking(bool) {}
bool AttributionAgent::IsTrackingStopped() { return true; }
bool AttributionAgent::Started() { return false; }
std::string AttributionAgent::GetDeviceId() { return {}; }

bool AttributionAgent::SendEvent(const std::string&, const std::map<std::string, std::string>&) { return false; }

void AttributionAgent::Log(const std::string&) {}

}  // namespace eng
