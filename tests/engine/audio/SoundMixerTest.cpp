// The mixer that sums the game's sounds and its music for the desktop's audio callback.
#include "engine/audio/SoundMixer.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using eng::SoundMixer;

namespace {

// Stereo frames of one value on both sides.
SoundMixer::Samples Frames(int count, std::int16_t value)
{
    // Samples are interleaved, two per frame, so Frames(3, 50) holds six values.
    return std::make_shared<const std::vector<std::int16_t>>(static_cast<std::size_t>(count) * 2, value);
}

// Pulls the next frames out of the mixer and returns one side. The buffer starts at -1, so frames
// that Mix left unwritten would show up instead of passing for silence. Each call moves the voices
// on, so a second call hears what follows the first.
std::vector<std::int16_t> Left(SoundMixer& mixer, int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, -1);
    mixer.Mix(out.data(), frames);
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames); ++i) {
        EXPECT_EQ(out[i * 2], out[i * 2 + 1]) << "frame " << i << ": both sides carry the same";
        left.push_back(out[i * 2]);
    }
    return left;
}

}  // namespace

TEST(SoundMixerTest, SumsScalesClampsEndsAndLoops)
{
    using V = std::vector<std::int16_t>;
    struct Case {
        const char* what;
        std::function<void(SoundMixer&)> play;
        int frames;
        V expected;
    };
    // Each case queues its sounds on a fresh mixer, then mixes once. Two frames of looping music
    // asked for five must wrap twice inside that single call.
    const Case cases[] = {
        {"silence", [](SoundMixer&) {}, 3, {0, 0, 0}},
        {"half volume", [](SoundMixer& m) { m.PlaySound(Frames(4, 1000), 0.5f); }, 3, {500, 500, 500}},
        {"a sound ends within the buffer", [](SoundMixer& m) { m.PlaySound(Frames(2, 1000), 1.0f); }, 4,
         {1000, 1000, 0, 0}},
        {"two sounds sum", [](SoundMixer& m) { m.PlaySound(Frames(2, 1000), 1.0f); m.PlaySound(Frames(2, -300), 1.0f); }, 2,
         {700, 700}},
        {"loud sums clamp", [](SoundMixer& m) { m.PlaySound(Frames(1, 30000), 1.0f); m.PlaySound(Frames(1, 30000), 1.0f);
                                                // The first two add up to 60000, past the 16-bit
                                                // limit. The third must add nothing at volume 0: at
                                                // full volume it would bring the sum back to 30000,
                                                // which needs no clamping.
                                                m.PlaySound(Frames(1, -30000), 0.0f); }, 1, {32767}},
        {"music loops across the end", [](SoundMixer& m) { m.PlayMusic(Frames(2, 100), true, 1.0f); }, 5,
         {100, 100, 100, 100, 100}},
        {"music played once stops", [](SoundMixer& m) { m.PlayMusic(Frames(2, 100), false, 1.0f); }, 3, {100, 100, 0}},
        {"music volume changes while it plays", [](SoundMixer& m) { m.PlayMusic(Frames(8, 400), true, 1.0f);
                                                                    m.SetMusicVolume(0.25f); }, 2, {100, 100}},
        {"stopped", [](SoundMixer& m) { m.PlaySound(Frames(8, 9), 1.0f); m.PlayMusic(Frames(8, 9), true, 1.0f);
                                        // Both clips are longer than the two frames mixed, so the
                                        // silence comes from the stop calls and not from the clips
                                        // ending.
                                        m.StopSounds(); m.StopMusic(); }, 2, {0, 0}},
        {"out-of-range volume is clamped", [](SoundMixer& m) { m.PlaySound(Frames(1, 1000), 3.0f);
                                                               // 3.0 counts as 1 and -1.0 as 0, giving 1000 + 0.
                                                               // Unclamped, the two would give 3000 - 1000 = 2000.
                                                               m.PlaySound(Frames(1, 1000), -1.0f); }, 1, {1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundMixer mixer;
        c.play(mixer);
        EXPECT_EQ(Left(mixer, c.frames), c.expected);
    }
}

TEST(SoundMixerTest, VoicesAreFreedWhenTheirSoundEndsAndAFullMixerDropsTheNewSound)
{
    SoundMixer mixer;
    // Only the first sound is one frame long, so mixing a single frame frees exactly one voice.
    for (int i = 0; i < SoundMixer::MaxSounds; ++i) mixer.PlaySound(Frames(i == 0 ? 1 : 100, 1), 1.0f);
    mixer.PlaySound(Frames(100, 1000), 1.0f);  // no voice left: dropped
    EXPECT_EQ(mixer.soundsPlaying(), SoundMixer::MaxSounds);
    // Every voice plays the value 1, so the mixed sample counts the voices heard. The dropped
    // sound would have added 1000.
    EXPECT_EQ(Left(mixer, 1), (std::vector<std::int16_t>{SoundMixer::MaxSounds}));
    EXPECT_EQ(mixer.soundsPlaying(), SoundMixer::MaxSounds - 1) << "the one-frame sound is over";
    mixer.PlaySound(Frames(100, 1000), 1.0f);
    // The freed voice takes the new sound, beside the remaining ones.
    EXPECT_EQ(Left(mixer, 1), (std::vector<std::int16_t>{SoundMixer::MaxSounds - 1 + 1000}));

    // A clip dropped by its owner while it plays is kept by the voice.
    SoundMixer other;
    {
        SoundMixer::Samples clip = Frames(3, 50);
        other.PlaySound(clip, 1.0f);
    }
    EXPECT_EQ(Left(other, 3), (std::vector<std::int16_t>{50, 50, 50}));
    // The voice is free as soon as its last frame is mixed, without a further Mix call.
    EXPECT_EQ(other.soundsPlaying(), 0);
}
