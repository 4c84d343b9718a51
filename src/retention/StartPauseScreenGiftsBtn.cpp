/*
 * Polls the free-gift time once a second while the button is enabled and shows the result on the
 * linked widgets. Awake locks the button first, then OnEnable starts a loop whose passes each work
 * out the whole state from the clock, so nothing is carried from one pass to the next.
 */
#include "retention/StartPauseScreenGiftsBtn.h"

#include "core/GlobalGameData.h"
#include "retention/DailyRewardsManager.h"
#include "tools/ZephTools.h"

#include "engine/core/Clock.h"
#include "engine/objects/GameObject.h"
#include "engine/tasks/WaitRealSeconds.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

StartPauseScreenGiftsBtn::StartPauseScreenGiftsBtn(const StartPauseScreenGiftsBtn& other)
    : eng::Component(other), countdownText(other.countdownText), btn(other.btn), attentionIcon(other.attentionIcon)
{
}

void StartPauseScreenGiftsBtn::Awake()
{
    if (btn)
        btn->interactable = false;
}

void StartPauseScreenGiftsBtn::OnEnable()
{
    // Tasks stop by themselves when the button is disabled or destroyed.
    StartTask(tick());
}

eng::Task StartPauseScreenGiftsBtn::tick()
{
    while (true) {
        Refresh();
        co_await eng::WaitRealSeconds(1.0f);
    }
}

void StartPauseScreenGiftsBtn::Refresh()
{
    const eng::DateTime now = eng::Clock::UtcNow();
    const eng::DateTime next = DailyRewardsManager::FreeGiftNextDate();
    // The exact moment already counts as due; 90 seconds before it the label reads 00:01:30.
    const bool due = now >= next;
    // The data flag can leave the button clickable while the countdown runs; label and icon follow
    // the due time alone.
    if (btn)
        btn->interactable = due || GlobalGameData::DailyRewards_DontLockBtn();
    if (countdownText) {
        countdownText->SetText(due ? std::string() : ZephTools::FormatTimeSpan(next - now, true));
        countdownText->gameObject()->SetActive(!due);
    }
    if (attentionIcon)
        attentionIcon->SetActive(due);
}
