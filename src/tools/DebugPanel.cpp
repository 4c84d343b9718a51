/*
 * Hides the panel whenever it is enabled and holds the actions that show the current level and
 * jump to a typed one. A jump parses the text first and changes nothing when that fails.
 */
#include "tools/DebugPanel.h"

#include "core/GlobalGameData.h"
#include "ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/InputField.h"

#include <algorithm>
#include <charconv>
#include <string>

void DebugPanel::OnEnable()
{
    // never shown in normal play
    gameObject()->SetActive(false);
}

void DebugPanel::updateState()
{
    if (inputField)
        inputField->SetText(std::to_string(GlobalGameData::Level()));
}

int DebugPanel::ParseLevel(const std::string& text)
{
    int value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && *begin == ' ')
        ++begin;
    // from_chars stops at the first character it cannot use, so the rest must be empty: " 12"
    // gives 12, while "12a", "12 " and a number too big for int give 0.
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end)
        return 0;
    // Typed zeros and negatives go to level 1, which keeps 0 free to mean failure.
    return std::max(value, 1);
}

void DebugPanel::ActivateRestart()
{
    if (!inputField || inputField->text().empty())
        return;
    const int level = ParseLevel(inputField->text());
    if (level == 0) {
        eng::Log::Warning("[DebugPanel] not a level number: " + inputField->text());
        return;
    }
    if (optionsScreen)
        optionsScreen->SetActive(false);
    GlobalGameData::DebugSetNewLevel(level);
    GlobalGameData::CurrentGameState = GameStates::Other;
    UIManager::HideStartPauseScreenWithRestartBtn();
}
