/*
 * Applies the player's sound setting to the sound player and plays the click through a static
 * entry point. PlaySound needs a living instance, since the clip belongs to it.
 */
#include "ui/SoundsController.h"

#include "core/GlobalGameData.h"

#include "engine/audio/SoundPlayer.h"
#include "engine/core/StaticState.h"
#include "engine/objects/SingleInstance.h"

SoundsController* SoundsController::instance = nullptr;

namespace {
const bool s_registered = eng::StaticState::Register([] { SoundsController::instance = nullptr; });
}

void SoundsController::Awake()
{
    eng::SingleInstance<SoundsController>::Take(instance, this);
    GlobalGameData::OnSettingsChangedEvent.Add(this, [this] { applySettings(); });
    // The event reports later changes only, so the current setting is applied once here.
    applySettings();
}

void SoundsController::OnDestroy()
{
    GlobalGameData::OnSettingsChangedEvent.Remove(this);
    eng::SingleInstance<SoundsController>::Release(instance, this);
}

void SoundsController::applySettings()
{
    eng::SoundPlayer::SetMuted(!GlobalGameData::SoundsEnabled());
}

void SoundsController::PlaySound(SoundTypes type)
{
    if (!instance || type != SoundTypes::Click)
        return;
    // Cuts off whatever is still sounding, so quick clicks don't pile up.
    eng::SoundPlayer::StopAll();
    if (instance->clickSound)
        eng::SoundPlayer::PlayOneShot(instance->clickSound.get());
}
