/*
 * Holds the player back before a level until the network is found. Show decides whether the lock
 * applies and, if so, hands the network state to applyLock, which either lets the level start or
 * puts the screen up. While it is up, OK starts a check whose result reaches onCheckResult, which
 * brings the popup back or hides the screen and runs the stored callback. A saved key keeps the
 * lock in force across runs of the game.
 */
#include "ui/CheckInternetWarningScreen.h"

#include "core/GlobalGameData.h"
#include "core/InternetChecker.h"
#include "ui/PreloaderScreen.h"
#include "ui/UIManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"

void CheckInternetWarningScreen::Awake()
{
    BaseScreen::Awake();
    if (eng::Button* ok = okBtn.Get())
        ok->onClick().Add(this, [this] { onOkClick(); });
}

void CheckInternetWarningScreen::OnDestroy()
{
    InternetChecker::OnInternetConnectionCheckedEvent.Remove(this);
    BaseScreen::OnDestroy();
}

void CheckInternetWarningScreen::setScreenType()
{
    CurrentScreenType = ScreenTypes::Other;
}

void CheckInternetWarningScreen::Show(std::function<void()> onHideComplete)
{
    const LockGameIfNoInternetFeatureClass lock = GlobalGameData::LockGameIfNoInternetFeature();
    // A lock saved earlier applies whatever the session count; otherwise the count has to reach
    // the limit. With a limit of 3, two finished levels still pass and three bring the lock.
    const bool applies =
        lock.Active == 1 && (eng::PlayerPrefs::GetInt(SAVEDATA_WAS_LOCKED, 0) == 1 ||
                             GlobalGameData::LevelsPerSessionFinished >= lock.AvailableLevelsCountPerSession);
    const double sinceInstall = eng::DateTime::TotalSecondsBetween(GlobalGameData::GetInstallDate(), eng::Clock::UtcNow());
    if (!applies || sinceInstall < lock.StartAfterSeconds) {
        if (onHideComplete)
            onHideComplete();
        return;
    }
    if (InternetChecker::FirstCheckDone()) {
        applyLock(InternetChecker::InternetAvailable(), std::move(onHideComplete));
        return;
    }
    // "Online" is only what the watcher assumes before its first probe has answered: wait for that
    // answer (no answer within the probe's timeout counts as offline).
    mAwaitingFirstCheck = true;
    if (PreloaderScreen* busy = UIManager::GetPreloaderScreen())
        busy->Show(0, -1);
    // The answer may come after the screen has been destroyed, so the screen is held by Ref and
    // looked up again. In that case the busy indicator is still hidden, but onHideComplete is not
    // called.
    eng::Ref<CheckInternetWarningScreen> self(this);
    InternetChecker::AwaitFirstCheck([self, onHideComplete = std::move(onHideComplete)](bool online) mutable {
        if (PreloaderScreen* busy = UIManager::GetPreloaderScreen())
            busy->Hide(nullptr);
        if (CheckInternetWarningScreen* screen = self.Get()) {
            screen->mAwaitingFirstCheck = false;
            screen->applyLock(online, std::move(onHideComplete));
        }
    });
}

void CheckInternetWarningScreen::ShowUntilOnline(std::function<void()> onOnline)
{
    mOnHideComplete = std::move(onOnline);
    if (eng::Button* ok = okBtn.Get())
        ok->interactable = true;
    setScreenType();
    showScreen(nullptr, mBackFadeValue);
}

void CheckInternetWarningScreen::applyLock(bool online, std::function<void()> onHideComplete)
{
    if (!online) {
        // Saved before the screen goes up, so quitting the game here does not shake off the lock:
        // a later Show finds the key.
        eng::PlayerPrefs::SetInt(SAVEDATA_WAS_LOCKED, 1);
        eng::PlayerPrefs::Save();
        mOnHideComplete = std::move(onHideComplete);
        if (eng::Button* ok = okBtn.Get())
            ok->interactable = true;
        setScreenType();
        showScreen(nullptr, mBackFadeValue);
        return;
    }
    eng::PlayerPrefs::DeleteKey(SAVEDATA_WAS_LOCKED);
    eng::PlayerPrefs::Save();
    if (onHideComplete)
        onHideComplete();
}

void CheckInternetWarningScreen::onOkClick()
{
    if (eng::Button* ok = okBtn.Get())
        ok->interactable = false;
    hidePopup(nullptr);
    if (PreloaderScreen* busy = UIManager::GetPreloaderScreen())
        busy->Show(0, -1);
    // Subscribed before the check is requested, so a result reported within that call is heard
    // too.
    InternetChecker::OnInternetConnectionCheckedEvent.Add(this, [this](bool online) { onCheckResult(online); });
    if (!InternetChecker::instance)
        eng::Log::Warning("[CheckInternetWarningScreen] no internet checker: the check cannot run");
    InternetChecker::CheckInternetConnectionImmediate();
}

void CheckInternetWarningScreen::onCheckResult(bool online)
{
    // One result per OK press: later checks must not hide or reopen this screen.
    InternetChecker::OnInternetConnectionCheckedEvent.Remove(this);
    if (PreloaderScreen* busy = UIManager::GetPreloaderScreen())
        busy->Hide(nullptr);
    eng::Button* ok = okBtn.Get();
    if (ok)
        ok->interactable = true;
    if (!online) {
        showPopup(nullptr);
        return;
    }
    eng::PlayerPrefs::DeleteKey(SAVEDATA_WAS_LOCKED);
    eng::PlayerPrefs::Save();
    hideScreen([this] {
        // Moved out and cleared before the call, so a new callback stored from inside it is not
        // wiped afterwards.
        auto complete = std::move(mOnHideComplete);
        mOnHideComplete = nullptr;
        if (complete)
            complete();
    });
}
