#pragma once

#include <memory>
#include <string>

namespace eng {

// What the audio device keeps for a loaded clip.
class AudioClipData {
public:
    virtual ~AudioClipData() = default;
};

enum class AudioClipKind { Sound, Music };

// A sound effect or a music track loaded from a file.
class AudioClip {
public:
    AudioClip(std::string name, AudioClipKind kind, std::unique_ptr<AudioClipData> data);

    // A path relative to the content folder, or absolute. Null (and a logged error) when the file
    // cannot be read or no audio device is up.
    static std::shared_ptr<AudioClip> Load(const std::string& path, AudioClipKind kind = AudioClipKind::Sound);

    const std::string& name() const { return mName; }
    AudioClipKind kind() const { return mKind; }
    AudioClipData* data() const { return mData.get(); }

private:
    std::string mName;
    AudioClipKind mKind;
    std::unique_ptr<AudioClipData> mData;
};

}  // namespace eng
