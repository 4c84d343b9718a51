#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace eng {

// No sound; remembers what was asked of it so tests can check the game's audio cues.
class HeadlessAudioDevice : public AudioDevice {
public:
    std::unique_ptr<AudioClipData> LoadClip(const std::string& path, AudioClipKind kind) override;
    void PlaySound(const AudioClip& clip, float volume) override;
    void StopSounds() override;
    void PlayMusic(const AudioClip& clip, bool loop, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

    // "sound <name>", "music <name> loop", "stop sounds", "music volume 0" ...
    const std::vector<std::string>& calls() const { return mCalls; }
    void ClearCalls() { mCalls.clear(); }

private:
    std::vector<std::string> mCalls;
};

}  // namespace eng
