/*
 * Keeps the current track, its volume and the mute flag in file-level state and forwards playback
 * to the current platform's mixer. Without a platform the state still changes, but nothing is
 * played.
 */
#include "engine/audio/MusicPlayer.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/StaticState.h"
#include "engine/device/Platform.h"

namespace eng {

namespace {
bool s_muted = false;
float s_volume = 1.0f;
// Not owned: the caller must keep the clip alive while current() may be used.
const AudioClip* s_current = nullptr;
const bool s_registered = StaticState::Register([] {
    s_muted = false;
    s_volume = 1.0f;
    s_current = nullptr;
});

AudioDevice* Mixer()
{
    Platform* p = Platform::Current();
    return p ? &p->audioDevice() : nullptr;
}
}  // namespace

void MusicPlayer::Play(const AudioClip* clip, bool loop, float volume)
{
    s_current = clip;
    s_volume = volume;
    AudioDevice* mixer = Mixer();
    if (!clip || !mixer) return;
    // A muted track starts at volume 0 while s_volume keeps the real one: after Play at 0.5,
    // SetMuted(false) sends 0.5.
    mixer->PlayMusic(*clip, loop, s_muted ? 0.0f : volume);
}

void MusicPlayer::Stop()
{
    s_current = nullptr;
    if (AudioDevice* mixer = Mixer()) mixer->StopMusic();
}

void MusicPlayer::SetMuted(bool muted)
{
    s_muted = muted;
    if (AudioDevice* mixer = Mixer()) mixer->SetMusicVolume(muted ? 0.0f : s_volume);
}

bool MusicPlayer::muted() { return s_muted; }
const AudioClip* MusicPlayer::current() { return s_current; }

}  // namespace eng
