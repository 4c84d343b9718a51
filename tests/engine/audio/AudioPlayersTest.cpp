/*
 * Drives the static sound and music players and checks the exact list of calls that the headless
 * platform's audio backend records. The fixture clears static state, points content at a temporary
 * folder holding two stub files and then builds the platform. Clips are loaded from that folder
 * and handed to the players as raw pointers, so the test keeps the owning pointer alive while they
 * are in use.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicPlayer.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"

using namespace eng;

namespace {

class AudioPlayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StaticState::ResetAll();
        const std::string dir = Paths::UseTemporaryDataDir();
        Paths::SetContentDir(dir);
        Paths::EnsureDir(Paths::Join(dir, "audio"));
        // The content is no real audio; loading needs just a file that exists, as the tests below
        // show.
        for (const char* f : {"audio/click.wav", "audio/theme.ogg"}) std::ofstream(Paths::Join(dir, f)) << "x";
        platform = std::make_unique<HeadlessPlatform>();
    }
    void TearDown() override
    {
        // Reverse of SetUp: the platform was built after a reset, so it goes before the next one.
        platform.reset();
        StaticState::ResetAll();
    }
    std::unique_ptr<HeadlessPlatform> platform;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(AudioPlayersTest, SoundsPlayUnlessMutedAndMutingStopsThem)
{
    auto click = AudioClip::Load("audio/click.wav");
    ASSERT_TRUE(click);
    SoundPlayer::PlayOneShot(click.get());
    SoundPlayer::SetMuted(true);
    SoundPlayer::PlayOneShot(click.get());
    SoundPlayer::SetMuted(false);
    SoundPlayer::PlayOneShot(click.get(), 0.5f);
    SoundPlayer::PlayOneShot(nullptr);
    // Four plays leave two sound entries: the muted one and the null clip add nothing, and
    // unmuting replays nothing. The 0.5 volume is not part of the recorded text.
    EXPECT_EQ(platform->audio().calls(), (Calls{"sound audio/click.wav", "stop sounds", "sound audio/click.wav"}));
}

TEST_F(AudioPlayersTest, MutedMusicKeepsRunningSilentlyAndComesBack)
{
    auto theme = AudioClip::Load("audio/theme.ogg", AudioClipKind::Music);
    ASSERT_TRUE(theme);
    MusicPlayer::SetMuted(true);
    MusicPlayer::Play(theme.get(), true, 0.8f);
    MusicPlayer::SetMuted(false);
    EXPECT_EQ(MusicPlayer::current(), theme.get());
    MusicPlayer::Stop();
    EXPECT_EQ(MusicPlayer::current(), nullptr);
    // Play while muted still starts the track at volume 0. Unmuting sends the 0.8 given to Play as
    // 80 and does not start the theme again.
    EXPECT_EQ(platform->audio().calls(),
              (Calls{"music volume 0", "music audio/theme.ogg loop", "music volume 80", "stop music"}));
}

TEST_F(AudioPlayersTest, MissingClipIsNullAndLogged)
{
    LogCapture log(true);
    EXPECT_EQ(AudioClip::Load("audio/none.wav"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "audio/none.wav"), 1);
}
