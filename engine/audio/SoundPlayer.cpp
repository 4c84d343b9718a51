/*
 * Plays one-shot sounds through the current platform's mixer, guarded by a mute flag that is
 * registered for reset with StaticState.
 */
#include "engine/audio/SoundPlayer.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/StaticState.h"
#include "engine/device/Platform.h"

namespace eng {

namespace {
bool s_muted = false;
const bool s_registered = StaticState::Register([] { s_muted = false; });

AudioDevice* Mixer()
{
    Platform* p = Platform::Current();
    return p ? &p->audioDevice() : nullptr;
}
}  // namespace

void SoundPlayer::PlayOneShot(const AudioClip* clip, float volume)
{
    // Sounds requested while muted are dropped, not queued.
    if (!clip || s_muted) return;
    if (AudioDevice* mixer = Mixer()) mixer->PlaySound(*clip, volume);
}

void SoundPlayer::StopAll()
{
    if (AudioDevice* mixer = Mixer()) mixer->StopSounds();
}

void SoundPlayer::SetMuted(bool muted)
{
    s_muted = muted;
    // Sounds already playing are cut off, and unmuting doesn't bring them back.
    if (muted) StopAll();
}

bool SoundPlayer::muted() { return s_muted; }

}  // namespace eng
