/*
 * Plays sound effects and music through SDL_mixer. The constructor opens the output and sets mOpen
 * only once every step has succeeded; while it is false, loading yields empty clips and the
 * playback calls do nothing. LoadClip decides by kind whether a clip holds a chunk or a music
 * stream, and the play methods ignore a clip holding the other sort.
 */
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Owns what LoadClip put in it, at most one of the two pointers; both stay null when no audio is
// open.
class MixClip : public AudioClipData {
public:
    ~MixClip() override
    {
        if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
    }
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
};

// Clamps first, so out-of-range volumes stay within SDL_mixer's 0 to 128: 0.5 gives 64, 1.7 gives
// 128.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudioDevice::SdlAudioDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("[SdlAudioDevice] no audio: ") + SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("[SdlAudioDevice] cannot open audio: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(16);
    mOpen = true;
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (mOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
    }
}

std::unique_ptr<AudioClipData> SdlAudioDevice::LoadClip(const std::string& path, AudioClipKind kind)
{
    if (!mOpen) return std::make_unique<MixClip>();  // silent stand-in, so game code keeps its clips
    auto clip = std::make_unique<MixClip>();
    if (kind == AudioClipKind::Music) clip->music = Mix_LoadMUS(path.c_str());
    else clip->chunk = Mix_LoadWAV(path.c_str());
    if (!clip->chunk && !clip->music) {
        Log::Error("[SdlAudioDevice::LoadClip] " + path + ": " + Mix_GetError());
        return nullptr;
    }
    return clip;
}

void SdlAudioDevice::PlaySound(const AudioClip& clip, float volume)
{
    // The cast is unchecked: the clip's data must be a MixClip.
    auto* data = static_cast<MixClip*>(clip.data());
    if (!mOpen || !data || !data->chunk) return;
    const int channel = Mix_PlayChannel(-1, data->chunk, 0);
    // The channel is known only after playing starts, and it keeps its previous sound's volume
    // until set. With all 16 busy the result is -1 and the sound is dropped.
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlAudioDevice::StopSounds()
{
    if (mOpen) Mix_HaltChannel(-1);
}

void SdlAudioDevice::PlayMusic(const AudioClip& clip, bool loop, float volume)
{
    auto* data = static_cast<MixClip*>(clip.data());
    if (!mOpen || !data || !data->music) return;
    Mix_VolumeMusic(MixVolume(volume));
    // -1 repeats until halted, 1 plays through once.
    Mix_PlayMusic(data->music, loop ? -1 : 1);
}

void SdlAudioDevice::SetMusicVolume(float volume)
{
    if (mOpen) Mix_VolumeMusic(MixVolume(volume));
}

void SdlAudioDevice::StopMusic()
{
    if (mOpen) Mix_HaltMusic();
}

}  // namespace eng
