/*
 * Fills the label on the same object with the text for needKey at start. The lookup comes first
 * because it loads the language data that IsArabic reads.
 */
#include "localization/LocaHelper.h"

#include "localization/LocalizationManager.h"

#include "engine/ui/TextLabel.h"

void LocaHelper::Start()
{
    if (needKey.empty())
        return;
    eng::TextLabel* label = GetComponent<eng::TextLabel>();
    if (!label)
        return;
    label->SetText(LocalizationManager::GetLocaByKey(needKey));
    if (LocalizationManager::IsArabic()) {
        label->rightToLeft = true;
        if (alignToRightIfArab)
            label->horizontalAlign = eng::HorizontalAlign::Right;
        if (autoSizeIfArab)
            label->autoSize = true;
    }
}
