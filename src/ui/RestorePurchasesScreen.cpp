/*
 * Picks the success or failure text from the flag given to Show, then opens the screen; the OK
 * click closes it.
 */
#include "ui/RestorePurchasesScreen.h"

#include "localization/LocalizationManager.h"

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

void RestorePurchasesScreen::Awake()
{
    BaseScreen::Awake();
    if (okBtn)
        okBtn->onClick().Add(this, [this] { OnOkClick(); });
}

void RestorePurchasesScreen::Show(bool restoreSuccess)
{
    setScreenType();
    // Set before the screen opens, so the text of an earlier result does not appear first.
    LocalizationManager::SetLoca(descrText.Get(), restoreSuccess ? "key_restorepurchasesscreen_descr_success"
                                                                 : "key_restorepurchasesscreen_descr_failed");
    showScreen(nullptr, mBackFadeValue);
}

void RestorePurchasesScreen::OnOkClick()
{
    hideScreen(nullptr);
}
