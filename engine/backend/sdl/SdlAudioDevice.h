#pragma once

#include "engine/audio/AudioDevice.h"

namespace eng {

// SDL_mixer. Without a sound card the device stays silent and says so once.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;

    bool open() const { return mOpen; }

    std::unique_ptr<AudioClipData> LoadClip(const std::string& path, AudioClipKind kind) override;
    void PlaySound(const AudioClip& clip, float volume) override;
    void StopSounds() override;
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

private:
    bool mOpen = false;
};

}  // namespace eng
