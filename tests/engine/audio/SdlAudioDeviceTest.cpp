// The desktop's audio device end to end, on SDL's file-writing audio driver: a game clip (22 kHz
// mono WAV) converted to the device's 44.1 kHz stereo and played comes out of the callback.
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

TEST(SdlAudioDeviceTest, APlayedClipReachesTheDeviceAtItsRateAndAMissingOneIsNull)
{
    const std::string out = (std::filesystem::temp_directory_path() / ("seekcozy-audio-" + std::to_string(getpid()) + ".raw")).string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        eng::SdlAudioDevice device;
        ASSERT_TRUE(device.open());
        const std::string click = std::string(SEEKCOZY_CONTENT_DIR) + "/audio/click.wav";
        eng::AudioClip clip("click", eng::AudioClipKind::Sound, device.LoadClip(click, eng::AudioClipKind::Sound));
        ASSERT_NE(clip.data(), nullptr);
        EXPECT_EQ(device.LoadClip(click + ".missing", eng::AudioClipKind::Sound), nullptr);
        device.PlaySound(clip, 1.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(out, std::ios::binary);
    std::vector<std::int16_t> samples;
    for (std::int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) samples.push_back(s);
    std::filesystem::remove(out);
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (samples[i] != 0) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, samples.size()) << "nothing but silence in " << samples.size() << " samples";
    // 1323 frames at 22.05 kHz: 2646 frames at 44.1 kHz, two samples each (a resampler's tail aside).
    const std::size_t heard = last - first + 1;
    EXPECT_GT(heard, 2 * 2646 * 9 / 10);
    EXPECT_LT(heard, 2 * 2646 * 11 / 10);
}
