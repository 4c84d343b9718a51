/*
 * Passes game state on to the browser page. Attach hooks the level start, while Frame polls the
 * screens and the strings, compares them with the static flags and calls the page only on a
 * change.
 */
#include "platform/web/WebPageBridge.h"

#include "NextLevelBundles.h"

#include "core/GlobalGameData.h"
#include "core/MainController.h"
#include "localization/LocalizationManager.h"
#include "ui/BaseScreen.h"
#include "retention/GiftsScreen.h"
#include "ui/StartPauseScreen.h"

#include "engine/backend/web/WebPlatform.h"

namespace {

bool s_persistAsked = false;
bool s_languageSet = false;
// -1 equals neither 0 nor 1, so the first frame always sends the state.
int s_backLeaves = -1;
const int s_owner = 0;

} // namespace

void WebPageBridge::Attach()
{
    // Removing first keeps a repeated Attach at one handler. The address of s_owner is the key;
    // its value is not used.
    MainController::OnLevelStartedEvent.Remove(&s_owner);
    MainController::OnLevelStartedEvent.Add(&s_owner, [] {
        eng::WebPlatform::KeepBundles(NextLevelBundles::Addresses());
        // A won level is progress worth keeping: from then on the browser is asked not to evict it.
        if (!s_persistAsked && GlobalGameData::Level() > 1) {
            s_persistAsked = true;
            eng::WebPlatform::AskPersistentStorage();
        }
    });
}

void WebPageBridge::Frame()
{
    if (!s_languageSet && LocalizationManager::Loaded()) {
        s_languageSet = true;
        eng::WebPlatform::SetPageLanguage(LocalizationManager::SelectedLanguageFileName());
    }
    const bool leaves = StartPauseScreen::IsShowing() && StartPauseScreen::instance &&
                        StartPauseScreen::instance->mCurType == StartPauseScreen::ScreenType::Start &&
                        BaseScreen::s_ActivePopups.empty() && !GiftsScreen::IsShowing();
    if (static_cast<int>(leaves) != s_backLeaves) {
        s_backLeaves = leaves ? 1 : 0;
        eng::WebPlatform::SetBackLeaves(leaves);
    }
}
