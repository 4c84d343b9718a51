/*
 * Abstract interface through which the audio classes reach a platform's mixer: clips are loaded by
 * it and later passed back to it for playing.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace eng {

// The mixer a backend provides.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // AudioClip::Load treats null as failure and logs it.
    virtual std::unique_ptr<AudioClipData> LoadClip(const std::string& path, AudioClipKind kind) = 0;
    virtual void PlaySound(const AudioClip& clip, float volume) = 0;
    virtual void StopSounds() = 0;
    virtual void PlayMusic(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
};

}  // namespace eng
