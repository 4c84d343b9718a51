#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}
class HOGameHiddenItem;
class ItemPreviewImage;

// The items panel: one slot per item of the level, in the slot order the scene manager chose.
class ItemsContainer : public eng::Component
{
public:
    std::vector<eng::Ref<ItemPreviewImage>> images;

    void SetImages(const std::vector<eng::Ref<HOGameHiddenItem>>& items, bool silhouetteMode);
    // Empties every slot, so the panel holds nothing of a level that is gone.
    void Clear();
    ItemPreviewImage* GetItemPreview(const std::string& name) const;
    void ResetBombs();
    void ShowFinishAnim(std::function<void()> completeCallback);
    eng::GameObject* TutorActionGetBombCell() const;
    std::vector<std::string> GetItemsStatus() const;

private:
    eng::Task finishAnim(std::function<void()> completeCallback);
};
