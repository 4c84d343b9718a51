/*
 * Writes the current level number into a localized label, once on Awake and again on each level
 * change event. Removing the handler before adding it keeps a single subscription per object.
 */
#include "game/LevelText.h"

#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"

#include "engine/ui/TextLabel.h"

#include <string>

void LevelText::Awake()
{
    GlobalGameData::OnLevelChangedEvent.Remove(this);
    GlobalGameData::OnLevelChangedEvent.Add(this, [this](int level) { show(level); });
    show(GlobalGameData::Level());
}

void LevelText::OnDestroy()
{
    GlobalGameData::OnLevelChangedEvent.Remove(this);
}

void LevelText::show(int level)
{
    if (eng::TextLabel* label = text.Get())
        LocalizationManager::SetLoca(label, kKey, {std::to_string(level)});
}
