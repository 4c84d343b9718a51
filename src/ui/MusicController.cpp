/*
 * Starts the track in Awake and from then on only mutes or unmutes it. Settings changes and ad
 * events both end in the player's mute flag. The subscriptions are keyed by this, and OnDestroy
 * removes them by the same key.
 */
#include "ui/MusicController.h"

#include "ads/AdsManager.h"
#include "core/GlobalGameData.h"

#include "engine/audio/MusicPlayer.h"
#include "engine/core/StaticState.h"
#include "engine/objects/SingleInstance.h"

MusicController* MusicController::instance = nullptr;

namespace {
const bool s_registered = eng::StaticState::Register([] { MusicController::instance = nullptr; });
}

void MusicController::Awake()
{
    eng::SingleInstance<MusicController>::Take(instance, this);
    GlobalGameData::OnSettingsChangedEvent.Add(this, [this] { applySettings(); });
    AdsManager::OnAdStartedEvent.Add(this, [this] {
        mAdRunning = true;
        eng::MusicPlayer::SetMuted(true);
    });
    AdsManager::OnAdFinishedEvent.Add(this, [this] {
        mAdRunning = false;
        applySettings();
    });
    if (musicClip)
        eng::MusicPlayer::Play(musicClip.get(), true);
    applySettings();
}

void MusicController::OnDestroy()
{
    GlobalGameData::OnSettingsChangedEvent.Remove(this);
    AdsManager::OnAdStartedEvent.Remove(this);
    AdsManager::OnAdFinishedEvent.Remove(this);
    eng::SingleInstance<MusicController>::Release(instance, this);
}

void MusicController::applySettings()
{
    // A running ad outranks the setting: music switched on during an ad stays muted until the
    // finish event clears mAdRunning.
    eng::MusicPlayer::SetMuted(mAdRunning || !GlobalGameData::MusicEnabled());
}
