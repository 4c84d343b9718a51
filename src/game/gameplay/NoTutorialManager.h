#pragma once

#include "game/gameplay/ITutorialManager.h"

// temporary until TutorialManager exists: levels start without any tutorial step.
class NoTutorialManager : public ITutorialManager
{
public:
    void StartTutor() override {}
};
