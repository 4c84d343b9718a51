/*
 * Shows a miss on the first inactive icon; an icon's active flag marks it as busy.
 */
#include "game/MissIconsPool.h"

#include "game/missIcon.h"

#include "engine/objects/GameObject.h"

void MissIconsPool::ShowMissIcon(bool showPenalty)
{
    for (const auto& icon : icons)
        if (icon && !icon->gameObject()->activeSelf()) {
            icon->ShowMistake(showPenalty);
            return;
        }
}
