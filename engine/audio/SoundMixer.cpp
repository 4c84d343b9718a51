/*
 * Play calls only fill a Voice; Mix does the work, adding each busy voice to a 32-bit sum and
 * narrowing the result to 16 bits. A voice is free when its samples pointer is null, and one that
 * does not loop frees itself at its end.
 */
#include "engine/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

int SoundMixer::Gain(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 256.0f)); }

void SoundMixer::PlaySound(Samples samples, float volume)
{
    if (!samples || samples->empty()) return;
    for (Voice& v : mSounds)
        if (!v.samples) {
            v = Voice{std::move(samples), 0, Gain(volume), false};
            return;
        }
}

void SoundMixer::StopSounds()
{
    for (Voice& v : mSounds) v = Voice{};
}

void SoundMixer::PlayMusic(Samples samples, bool loop, float volume)
{
    // An empty clip counts as no music: looping over zero samples, MixVoice would never advance.
    mMusic = samples && !samples->empty() ? Voice{std::move(samples), 0, Gain(volume), loop} : Voice{};
}

void SoundMixer::SetMusicVolume(float volume) { mMusic.gain = Gain(volume); }

void SoundMixer::StopMusic() { mMusic = Voice{}; }

int SoundMixer::soundsPlaying() const
{
    return static_cast<int>(std::count_if(mSounds.begin(), mSounds.end(), [](const Voice& v) { return v.samples != nullptr; }));
}

// Copies in runs up to the clip's end. A looping clip of 6 samples at position 4, mixed into 8,
// gives 2 samples and then 6 from its start.
void SoundMixer::MixVoice(Voice& voice, std::vector<std::int32_t>& sum)
{
    const std::vector<std::int16_t>& in = *voice.samples;
    std::size_t i = 0;
    while (i < sum.size()) {
        if (voice.at >= in.size()) {
            if (!voice.loop) {
                voice = Voice{};
                return;
            }
            voice.at = 0;
        }
        const std::size_t n = std::min(sum.size() - i, in.size() - voice.at);
        for (std::size_t k = 0; k < n; ++k) sum[i + k] += in[voice.at + k] * voice.gain / 256;
        i += n;
        voice.at += n;
    }
    if (voice.at >= in.size() && !voice.loop) voice = Voice{};
}

void SoundMixer::Mix(std::int16_t* out, int frames)
{
    if (frames <= 0) return;
    mSum.assign(static_cast<std::size_t>(frames) * 2, 0);
    for (Voice& v : mSounds)
        if (v.samples) MixVoice(v, mSum);
    if (mMusic.samples) MixVoice(mMusic, mSum);
    // Clamping waits for the full sum, so 30000 + 10000 - 15000 still gives 25000.
    for (std::size_t i = 0; i < mSum.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(mSum[i], INT16_MIN, INT16_MAX));
}

}  // namespace eng
