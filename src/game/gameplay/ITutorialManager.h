#pragma once

// What the gameplay controller asks of the tutorial at every level start.
class ITutorialManager
{
public:
    virtual ~ITutorialManager() = default;
    virtual void StartTutor() = 0;
};
