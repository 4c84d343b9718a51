/*
 * Keeps a button's usability in a lock count and its badge in step with the booster count.
 */
#include "game/BoosterBaseBtn.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <string>

eng::Event<>& BoosterBaseBtn::OnClick()
{
    if (!btn)
        btn = GetComponent<eng::Button>();
    if (!btn) {
        // Without a button, callers still get a valid event to subscribe to.
        static eng::Event<> none;
        return none;
    }
    return btn->onClick();
}

void BoosterBaseBtn::EnableBtn(bool enable)
{
    // Locks and releases must pair up: two locks give 2, and one release leaves 1, still unusable.
    lockCounter += enable ? -1 : 1;
    if (eng::Button* button = btn.Get())
        button->interactable = lockCounter <= 0;
}

void BoosterBaseBtn::onCountChanged(int newCount)
{
    if (eng::TextLabel* text = countText.Get())
        text->SetText(std::to_string(newCount));
    if (eng::GameObject* ads = adsPanel.Get())
        ads->SetActive(newCount == 0);
    if (eng::GameObject* counter = counterPanel.Get())
        counter->SetActive(newCount > 0);
}
