#pragma once

#include "ui/LifeLoseOnFailManagerRequestTypes.h"
#include "ui/LifeLoseOnFailManagerResultTypes.h"

#include <functional>

// The life-loss flow as the session flow sees it.
class ILifeLoseOnFailManager
{
public:
    virtual ~ILifeLoseOnFailManager() = default;
    virtual void StartLifeLose(LifeLoseOnFailManagerRequestTypes reqType,
                               std::function<void(LifeLoseOnFailManagerResultTypes)> complete) = 0;
};
