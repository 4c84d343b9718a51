#pragma once

#include "game/HOGameBaseItem.h"

// A patch image of the scene (covers part of a hidden item until it is found): it only takes the shared sprite material.
class HOGameHiddenItemPatch : public HOGameBaseItem
{
};
