/*
 * Keeps the points of a run and passes the game's state changes on to the combo indicator; with no
 * indicator set, a find scores at x1.
 */
#include "game/ComboScoreManager.h"

#include "game/IComboIndicator.h"

void ComboScoreManager::StartGame()
{
    mCurPoints = 0;
    if (mComboIndicator)
        mComboIndicator->StartAnim();
}

int32_t ComboScoreManager::CorrectMatch()
{
    // Read before Increase raises it: the first find scores 5 at x1, the second 10 at x2.
    const int32_t multiplier = mComboIndicator ? mComboIndicator->GetCurrentMultiplier() : 1;
    const int32_t points = multiplier * kPointsPerFind;
    mCurPoints += points;
    if (mComboIndicator)
        mComboIndicator->Increase();
    return points;
}

void ComboScoreManager::FailedMatch()
{
    if (mComboIndicator)
        mComboIndicator->ResetProgress();
}

void ComboScoreManager::ResetAll()
{
    if (mComboIndicator)
        mComboIndicator->ResetProgress();
}

void ComboScoreManager::PauseGame()
{
    if (mComboIndicator)
        mComboIndicator->Pause();
}

void ComboScoreManager::Continue()
{
    if (mComboIndicator)
        mComboIndicator->Continue();
}

void ComboScoreManager::StopGame()
{
    if (mComboIndicator)
        mComboIndicator->Stop();
}
