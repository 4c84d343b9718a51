/*
 * Reads the level's difficulty data and passes the start to the timer or the tutorial UI, both
 * held as plain pointers it does not own.
 */
#include "game/gameplay/TutorialManager.h"

#include "core/GlobalGameData.h"
#include "core/LevelDiff.h"
#include "game/gameplay/ITimerTutor.h"
#include "game/gameplay/ITutorialGameUI.h"

void TutorialManager::SetupDI(ITutorialGameUI* gameUITutor, ITimerTutor* timerTutor)
{
    mGameUITutor = gameUITutor;
    mTimerTutor = timerTutor;
}

void TutorialManager::StartTutor()
{
    if (!GlobalGameData::TutorEnabled())
        return;
    const std::shared_ptr<LevelDiff> diff = GlobalGameData::LevelDifficulty();
    if (!diff)
        return;
    // The first request decides: if its receiver is null, nothing starts, and the later kinds are
    // not tried in its place.
    if (diff->GetTutorTimer()) {
        if (mTimerTutor)
            mTimerTutor->StartTutorAnim();
    } else if (diff->GetTutorHint()) {
        if (mGameUITutor)
            mGameUITutor->StartTutorHint(diff->GetTutorHintItem());
    } else if (diff->GetTutorSilhouette()) {
        if (mGameUITutor)
            mGameUITutor->StartTutorSilhouette();
    } else if (diff->GetTutorBomb()) {
        if (mGameUITutor)
            mGameUITutor->StartTutorBomb();
    }
}
