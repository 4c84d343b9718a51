/*
 * Loads a clip through the current platform's audio device and wraps the data in a shared
 * AudioClip that owns it. Nothing is cached here, so loading the same path twice asks the device
 * twice and makes two clips.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/device/Platform.h"

namespace eng {

AudioClip::AudioClip(std::string name, AudioClipKind kind, std::unique_ptr<AudioClipData> data)
    : mName(std::move(name)), mKind(kind), mData(std::move(data))
{
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, AudioClipKind kind)
{
    Platform* platform = Platform::Current();
    if (!platform) {
        Log::Error("[AudioClip::Load] no audio device for " + path);
        return nullptr;
    }
    std::filesystem::path full(path);
    if (full.is_relative()) full = std::filesystem::path(Paths::ContentDir()) / full;
    std::unique_ptr<AudioClipData> data = platform->audioDevice().LoadClip(full.string(), kind);
    if (!data) {
        Log::Error("[AudioClip::Load] cannot load " + full.string());
        return nullptr;
    }
    // The clip is named after the path as the caller gave it, not the resolved one.
    return std::make_shared<AudioClip>(path, kind, std::move(data));
}

}  // namespace eng
