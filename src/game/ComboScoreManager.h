#pragma once

#include "engine/objects/Component.h"

#include <cstdint>

class IComboIndicator;

// Turns a found item into points: 5 times the combo multiplier in force before the find.
class ComboScoreManager : public eng::Component
{
public:
    static constexpr int32_t kPointsPerFind = 5;

    int32_t mCurPoints = 0;
    IComboIndicator* mComboIndicator = nullptr;

    void SetupDI(IComboIndicator* comboIndicator) { mComboIndicator = comboIndicator; }

    void StartGame();
    int32_t CorrectMatch();
    void FailedMatch();
    void ResetAll();
    void PauseGame();
    void Continue();
    void StopGame();
};
