#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace baker {

// Synthesises the game's clips as 16-bit mono WAV: a short button click and a seamless noir music loop.
class AudioBaker {
public:
    static constexpr int kSampleRate = 22050;

    static std::vector<int16_t> Click();
    static std::vector<int16_t> MusicLoop(uint64_t seed);
    static std::vector<uint8_t> Wav(const std::vector<int16_t>& samples);
    // Writes click.wav and music_loop.wav into dir; false with a message on failure.
    static bool Bake(const std::string& dir, uint64_t seed, std::string& error);
};

} // namespace baker
