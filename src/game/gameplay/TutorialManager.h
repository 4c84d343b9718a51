#pragma once

#include "game/gameplay/ITutorialManager.h"

#include "engine/objects/Component.h"

class ITimerTutor;
class ITutorialGameUI;

// Decides at each level start which one tutorial, if any, the level shows: the timer highlight,
// then the hint, silhouette and bomb tutorials, the first the level asks for.
class TutorialManager : public eng::Component, public ITutorialManager
{
public:
    void SetupDI(ITutorialGameUI* gameUITutor, ITimerTutor* timerTutor);
    void StartTutor() override;

private:
    ITutorialGameUI* mGameUITutor = nullptr;
    ITimerTutor* mTimerTutor = nullptr;
};
