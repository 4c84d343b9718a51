/*
 * Records play, stop and volume requests as text in mCalls, in call order, and produces no sound.
 */
#include "engine/backend/headless/HeadlessAudioDevice.h"

#include <cmath>
#include <filesystem>

namespace eng {

namespace {
class SilentClip : public AudioClipData {};
}  // namespace

// Checks only that a regular file exists and never reads it; a filesystem error gives null instead
// of an exception.
std::unique_ptr<AudioClipData> HeadlessAudioDevice::LoadClip(const std::string& path, AudioClipKind)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    return std::make_unique<SilentClip>();
}

void HeadlessAudioDevice::PlaySound(const AudioClip& clip, float) { mCalls.push_back("sound " + clip.name()); }
void HeadlessAudioDevice::StopSounds() { mCalls.push_back("stop sounds"); }

void HeadlessAudioDevice::PlayMusic(const AudioClip& clip, bool loop, float)
{
    mCalls.push_back("music " + clip.name() + (loop ? " loop" : ""));
}

void HeadlessAudioDevice::SetMusicVolume(float volume)
{
    // Logged as a rounded percentage, so 0.5 becomes "music volume 50".
    mCalls.push_back("music volume " + std::to_string(std::lround(volume * 100.0f)));
}

void HeadlessAudioDevice::StopMusic() { mCalls.push_back("stop music"); }

}  // namespace eng
