#pragma once

// The timer display's part of the tutorial: its highlight.
class ITimerTutor
{
public:
    virtual ~ITimerTutor() = default;
    virtual void StartTutorAnim() = 0;
};
