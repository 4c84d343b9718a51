/*
 * Reads the connection at the moment of the press and, when there is none, passes the localized
 * text to the warning panel.
 */
#include "core/NoInternetBtnHelper.h"

#include "core/InternetChecker.h"
#include "localization/LocalizationManager.h"

#include "engine/ui/Button.h"

void NoInternetBtnHelper::Awake()
{
    btn = GetComponent<eng::Button>();
}

void NoInternetBtnHelper::OnPointerDown(const eng::PointerEventData&)
{
    if (!InternetChecker::InternetAvailable())
        InternetChecker::ShowWarningPanel(LocalizationManager::GetLocaByKey("key_no_internet_panel"));
}
