#include "SdkSelection.h"

// Null SDKs open no windows of their own: nothing covers the game, takes Back or needs answering.
const char* SdkSelection::Name() { return "null"; }
void SdkSelection::SetSeed(std::uint32_t) {}

void SdkSelection::UseProbeAddress(const std::string&) {}
void SdkSelection::AttachBot(std::uint32_t) {}
bool SdkSelection::CoversGame() { return false; }
bool SdkSelection::TakeBack() { return false; }
std::string SdkSelection::ConsentWindow() { return ""; }
eng::Button* SdkSelection::ConsentAnswer() { return nullptr; }

std::string SdkSelection::WindowToShoot(double* settleSeconds)
{
    *settleSeconds = 0.0;
    return "";
}
