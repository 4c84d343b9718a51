#pragma once

#include "engine/objects/Component.h"

#include <memory>

namespace eng {
class AudioClip;
}

// The music track: follows the player's music setting and falls silent while an ad runs.
class MusicController : public eng::Component
{
public:
    static MusicController* instance;

    std::shared_ptr<eng::AudioClip> musicClip;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void applySettings();
    bool mAdRunning = false;
};
