#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// Sums the sounds that are playing and the music into one stream of interleaved 16-bit stereo
// frames, for a backend whose audio callback asks for them. The clips are already in the
// stream's format (a backend converts them once, when loaded). Not locked: the backend calls it
// with its audio lock held.
class SoundMixer {
public:
    // Interleaved left/right samples; shared, so a sound still playing outlives its clip.
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;
    static constexpr int MaxSounds = 16;

    // A sound on a free voice; with every voice busy it is dropped, as a mixer out of channels does.
    void PlaySound(Samples samples, float volume);
    void StopSounds();
    void PlayMusic(Samples samples, bool loop, float volume);
    void SetMusicVolume(float volume);
    void StopMusic();

    void Mix(std::int16_t* out, int frames);
    int soundsPlaying() const;
    bool musicPlaying() const { return mMusic.samples != nullptr; }

private:
    struct Voice {
        Samples samples;
        std::size_t at = 0;  // next sample
        int gain = 0;        // 0..256
        bool loop = false;
    };
    static int Gain(float volume);
    static void MixVoice(Voice& voice, std::vector<std::int32_t>& sum);

    std::array<Voice, MaxSounds> mSounds;
    Voice mMusic;
    std::vector<std::int32_t> mSum;
};

}  // namespace eng
