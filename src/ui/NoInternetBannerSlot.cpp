/*
 * Moves the banner's parent strip between the top edge and a lower position, deciding anew in each
 * LateUpdate.
 */
#include "ui/NoInternetBannerSlot.h"

#include "game/HOGameSceneManager.h"
#include "ui/BaseScreen.h"
#include "ui/StartPauseScreen.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"

bool NoInternetBannerSlot::InPlay() const
{
    const eng::RectTransform* bar = levelTopBar.Get();
    return bar && bar->gameObject()->activeInHierarchy() && HOGameSceneManager::CanInput() &&
           !StartPauseScreen::IsShowing() && BaseScreen::s_ActivePopups.empty();
}

void NoInternetBannerSlot::LateUpdate()
{
    auto* rt = dynamic_cast<eng::RectTransform*>(transform());
    if (!rt)
        return;
    // Negative y is down here: a playOffset of 120 gives -120. The position is written only when
    // it differs.
    const float y = InPlay() ? -playOffset : 0.0f;
    if (rt->anchoredPosition().y != y)
        rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
}
