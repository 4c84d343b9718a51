#include "engine/backend/sdl/SdlAudioDevice.h"

#include <cstring>
#include <string>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace eng {

namespace {

class PcmClip : public AudioClipData {
public:
    SoundMixer::Samples samples;
};

// SDL's lock of the device for as long as it lives: the callback never sees a half-made change.
class AudioLock {
public:
    explicit AudioLock(SDL_AudioDeviceID device) : mDevice(device) { SDL_LockAudioDevice(mDevice); }
    ~AudioLock() { SDL_UnlockAudioDevice(mDevice); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    SDL_AudioDeviceID mDevice;
};

SoundMixer::Samples SamplesOf(const AudioClip& clip)
{
    const auto* data = static_cast<const PcmClip*>(clip.data());
    return data ? data->samples : nullptr;
}

}  // namespace

SdlAudioDevice::SdlAudioDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("[SdlAudioDevice] no audio: ") + SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = mRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // The device converts from this format itself when its own differs.
    mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (mDevice == 0) {
        Log::Warning(std::string("[SdlAudioDevice] cannot open audio: ") + SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(mDevice, 0);
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (mDevice != 0) SDL_CloseAudioDevice(mDevice);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes)
{
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->mMixer.Mix(reinterpret_cast<std::int16_t*>(stream), bytes / static_cast<int>(2 * sizeof(std::int16_t)));
}

std::unique_ptr<AudioClipData> SdlAudioDevice::LoadClip(const std::string& path, AudioClipKind)
{
    auto clip = std::make_unique<PcmClip>();
    if (mDevice == 0) return clip;  // silent stand-in, so game code keeps its clips
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
        Log::Error("[SdlAudioDevice::LoadClip] " + path + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, mRate) < 0) {
        Log::Error("[SdlAudioDevice::LoadClip] " + path + ": " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("[SdlAudioDevice::LoadClip] " + path + ": " + SDL_GetError());
        return nullptr;
    }
    const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    // Whole stereo frames only.
    auto samples = std::make_shared<std::vector<std::int16_t>>(bytes / (2 * sizeof(std::int16_t)) * 2);
    std::memcpy(samples->data(), work.data(), samples->size() * sizeof(std::int16_t));
    clip->samples = std::move(samples);
    return clip;
}

void SdlAudioDevice::PlaySound(const AudioClip& clip, float volume)
{
    if (mDevice == 0) return;
    AudioLock lock(mDevice);
    mMixer.PlaySound(SamplesOf(clip), volume);
}

void SdlAudioDevice::StopSounds()
{
    if (mDevice == 0) return;
    AudioLock lock(mDevice);
    mMixer.StopSounds();
}

void SdlAudioDevice::PlayMusic(const AudioClip& clip, bool loop, float volume)
{
    if (mDevice == 0) return;
    AudioLock lock(mDevice);
    mMixer.PlayMusic(SamplesOf(clip), loop, volume);
}

void SdlAudioDevice::SetMusicVolume(float volume)
{
    if (mDevice == 0) return;
    AudioLock lock(mDevice);
    mMixer.SetMusicVolume(volume);
}

void SdlAudioDevice::StopMusic()
{
    if (mDevice == 0) return;
    AudioLock lock(mDevice);
    mMixer.StopMusic();
}

}  // namespace eng
