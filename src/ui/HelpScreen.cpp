/*
 * Opens a help popup and closes it from its single OK button, reporting both steps to analytics.
 */
#include "ui/HelpScreen.h"

#include "analytics/gameevents/GameEventsAnalyticsManager.h"

#include "engine/ui/Button.h"

using Analytics = GameEventsAnalyticsManager;

void HelpScreen::Awake()
{
    BaseScreen::Awake();
    if (okBtn)
        okBtn->onClick().Add(this, [this] { onOkClicked(); });
}

void HelpScreen::Show()
{
    setScreenType();
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::faq, Analytics::PopupShowStatus::show, false);
    showScreen(nullptr, mBackFadeValue);
}

void HelpScreen::onOkClicked()
{
    Analytics::SendEvent__popup_show(Analytics::PopupShowTypes::faq, Analytics::PopupShowStatus::close, false);
    hideScreen(nullptr);
}

// Back resolves to the OK button, so it shares the path through onOkClicked and its close event.
eng::Button* HelpScreen::backButton() const
{
    return okBtn.Get();
}
