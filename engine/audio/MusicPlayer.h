#pragma once

#include "engine/audio/AudioClip.h"

namespace eng {

// One music track at a time. Muting keeps the track running silently, so unmuting resumes it.
class MusicPlayer {
public:
    static void Play(const AudioClip* clip, bool loop = true, float volume = 1.0f);
    static void Stop();
    static void SetMuted(bool muted);
    static bool muted();
    static const AudioClip* current();
};

}  // namespace eng
