#pragma once

#include "engine/audio/AudioDevice.h"

namespace eng {

// The browser build plays no sound yet (there is no SDL_mixer for it): clips load as silent
// stand-ins so the game keeps its audio cues, and the first request says so in the log once.
class WebAudioDevice : public AudioDevice {
public:
    std::unique_ptr<AudioClipData> LoadClip(const std::string& path, AudioClipKind kind) override;
    void PlaySound(const AudioClip& clip, float volume) override;
    void StopSounds() override {}
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void SetMusicVolume(float) override {}
    void StopMusic() override {}

private:
    void SayOnce();
    bool mSaid = false;
};

}  // namespace eng
