/*
 * Shows a message with a single OK button and tells the opener once it has been closed. Show
 * stores the callback and fills the labels, with English text standing in for missing
 * translations. Pressing OK leads to close, which gives up the callback before hiding and runs it
 * when hiding is done.
 */
#include "ui/LoadErrorScreen.h"

#include "localization/LocalizationManager.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

std::string LoadErrorScreen::TextOr(const std::string& key, const std::string& english)
{
    // An empty lookup result is treated as a missing key.
    const std::string text = LocalizationManager::GetLocaByKey(key);
    return text.empty() ? english : text;
}

void LoadErrorScreen::Awake()
{
    BaseScreen::Awake();
    if (eng::Button* ok = okBtn.Get())
        ok->onClick().Add(this, [this] { close(); });
}

void LoadErrorScreen::OnDestroy()
{
    if (eng::Button* ok = okBtn.Get())
        ok->onClick().Remove(this);
    BaseScreen::OnDestroy();
}

void LoadErrorScreen::setScreenType()
{
    CurrentScreenType = ScreenTypes::Other;
}

void LoadErrorScreen::Show(std::function<void()> onClosed)
{
    mOnClosed = std::move(onClosed);
    if (eng::TextLabel* title = titleLabel.Get())
        title->SetText(TextOr(kTitleKey, "Cannot load the level"));
    if (eng::TextLabel* descr = descrLabel.Get())
        descr->SetText(TextOr(kDescrKey, "The game's files are damaged or missing. Reinstalling the game may help."));
    if (eng::TextLabel* ok = okLabel.Get())
        ok->SetText(TextOr(kOkKey, "OK"));
    // close leaves the button disabled, so each showing has to enable it again.
    if (eng::Button* ok = okBtn.Get())
        ok->interactable = true;
    setScreenType();
    showScreen(nullptr, mBackFadeValue);
}

eng::Button* LoadErrorScreen::backButton() const
{
    return okBtn.Get();
}

void LoadErrorScreen::close()
{
    if (eng::Button* ok = okBtn.Get())
        ok->interactable = false;
    // Emptied before hiding starts, so Waiting turns false at once and the callback can't run
    // twice. The explicit nullptr is needed because a moved-from std::function has no guaranteed
    // state.
    auto closed = std::move(mOnClosed);
    mOnClosed = nullptr;
    hideScreen([closed = std::move(closed)] {
        if (closed)
            closed();
    });
}
