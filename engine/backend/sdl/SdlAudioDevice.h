#pragma once

#include <cstdint>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundMixer.h"

namespace eng {

// SDL's own audio: WAV clips converted once to the device's 16-bit stereo and summed by our mixer
// in SDL's audio callback. (No SDL_mixer: its codec libraries, none of which the game's clips
// need, would all be loaded with the game.) Without a sound card the device stays silent and says
// so once.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;

    bool open() const { return mDevice != 0; }
    std::unique_ptr<AudioClipData> LoadClip(const std::string& path, AudioClipKind kind) override;
    void PlaySound(const AudioClip& clip, float volume) override;
    void StopSounds() override;
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t mDevice = 0;
    int mRate = 44100;
    SoundMixer mMixer;  // touched under SDL's lock of mDevice
};

}  // namespace eng
