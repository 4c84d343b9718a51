#pragma once

#include "game/HOGameBaseItem.h"

// A decorative object of the scene: it only takes the shared sprite material.
class HOGamePassiveItem : public HOGameBaseItem
{
};
