#pragma once

#include "engine/audio/AudioClip.h"

namespace eng {

// Sound effects: fire and forget; muting drops new sounds and stops playing ones.
class SoundPlayer {
public:
    static void PlayOneShot(const AudioClip* clip, float volume = 1.0f);
    static void StopAll();
    static void SetMuted(bool muted);
    static bool muted();
};

}  // namespace eng
