#pragma once

#include "engine/objects/Component.h"

#include <memory>

namespace eng {
class AudioClip;
}

// Click sounds, muted exactly when the player turned sounds off.
class SoundsController : public eng::Component
{
public:
    enum class SoundTypes
    {
        Click = 0,
    };

    static SoundsController* instance;

    std::shared_ptr<eng::AudioClip> clickSound;

    static void PlaySound(SoundTypes type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void applySettings();
};
