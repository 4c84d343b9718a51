/*
 * Hands back a new, empty clip for every load and discards sound and music requests; all three
 * paths go through SayOnce, so one device writes a single log line.
 */
#include "engine/backend/web/WebAudioDevice.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
class SilentClip : public AudioClipData {};
}  // namespace

std::unique_ptr<AudioClipData> WebAudioDevice::LoadClip(const std::string&, AudioClipKind)
{
    SayOnce();
    return std::make_unique<SilentClip>();
}

void WebAudioDevice::PlaySound(const AudioClip&, float) { SayOnce(); }

void WebAudioDevice::PlayMusic(const AudioClip&, bool, float) { SayOnce(); }

void WebAudioDevice::SayOnce()
{
    if (mSaid) return;
    mSaid = true;
    Log::Info("[WebAudioDevice] sound is silent in the browser build");
}

}  // namespace eng
