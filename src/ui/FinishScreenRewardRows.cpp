#include "ui/FinishScreenRewardRows.h"

#include "ui/UIManager.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

bool FinishScreenRewardRows::LevelHadTimer()
{
    // The HUD's timer panel is switched on and off by the level (timer setting, infinite-time
    // levels, the timer turned off during a pause); the finish screen follows what the player saw.
    const UIManager* ui = UIManager::instance;
    const eng::GameObject* panel = ui ? ui->timerTextPanel.Get() : nullptr;
    return (panel == nullptr) || panel->activeSelf();
}

void FinishScreenRewardRows::OnEnable()
{
    const bool withTime = LevelHadTimer();
    // Hidden by opacity rather than deactivated: the screen's count and flight animations still
    // run on the row and report their ends.
    if (eng::CanvasGroup* group = timeRowGroup.Get()) {
        group->alpha = withTime ? 1.0f : 0.0f;
        group->blocksRaycasts = withTime;
    }
    if (eng::RectTransform* stars = starsRow.Get()) {
        const eng::Vector2 pos = stars->anchoredPosition();
        stars->SetAnchoredPosition({pos.x, withTime ? starsRowY : starsRowAloneY});
    }
}
