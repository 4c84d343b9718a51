/*
 * Hands each find to the first inactive icon. ResetAll deactivates the icons, which also kills
 * their sequences through SuccessIcon's OnDisable.
 */
#include "game/SuccessIconsPool.h"

#include "game/SuccessIcon.h"

#include "engine/objects/GameObject.h"

void SuccessIconsPool::ShowSuccessIcon(int pointsShow)
{
    for (const auto& icon : iconsPool)
        if (icon && !icon->gameObject()->activeSelf()) {
            icon->StartAnim(pointsShow);
            return;
        }
}

void SuccessIconsPool::ResetAll()
{
    for (const auto& icon : iconsPool)
        if (icon)
            icon->gameObject()->SetActive(false);
}
