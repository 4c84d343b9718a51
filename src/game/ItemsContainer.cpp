/*
 * Fills the panel's slots from the level's hidden items, answers lookups by item name or bomb
 * badge, and plays the finish animation slot by slot. An item carries the index of its own slot,
 * so the order of the incoming list doesn't matter. Empty slot references are tolerated
 * throughout. The finish animation runs as a task on this component, and its callback comes once
 * the last slot is done.
 */
#include "game/ItemsContainer.h"

#include "game/HOGameHiddenItem.h"
#include "game/ItemPreviewImage.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/tasks/Completion.h"

void ItemsContainer::SetImages(const std::vector<eng::Ref<HOGameHiddenItem>>& items, bool silhouetteMode)
{
    for (const auto& slot : images)
        if (ItemPreviewImage* preview = slot.Get()) {
            preview->ResetBomb();
            preview->hideImage();
        }
    for (const auto& ref : items) {
        HOGameHiddenItem* item = ref.Get();
        if (!item)
            continue;
        // The index must be zero or more, below the slot count, and point at a live slot;
        // otherwise the item is logged and left out while the rest still get their slots.
        if (item->SearchIndx < 0 || item->SearchIndx >= static_cast<int>(images.size()) || !images[item->SearchIndx]) {
            eng::Log::Error(eng::Format("[ItemsContainer::SetImages] no slot {0} for {1}", item->SearchIndx, item->itemName));
            continue;
        }
        ItemPreviewImage* preview = images[item->SearchIndx].Get();
        preview->Init(item->ItemName(), item->GetSprite(), silhouetteMode);
        // Init runs even for an item whose object is inactive; its picture is hidden straight
        // afterwards.
        if (!item->gameObject()->activeSelf())
            preview->HideImageImmediate();
    }
}

void ItemsContainer::Clear()
{
    for (const auto& slot : images)
        if (ItemPreviewImage* preview = slot.Get())
            preview->Clear();
}

ItemPreviewImage* ItemsContainer::GetItemPreview(const std::string& name) const
{
    // The first match wins if two slots carry the same name.
    for (const auto& slot : images)
        if (slot && slot->mName == name)
            return slot.Get();
    return nullptr;
}

void ItemsContainer::ResetBombs()
{
    for (const auto& slot : images)
        if (slot)
            slot->ResetBomb();
}

void ItemsContainer::ShowFinishAnim(std::function<void()> completeCallback)
{
    // The animation is skipped while the panel is inactive, but the caller still gets its
    // callback, at once.
    if (!gameObject()->activeInHierarchy()) {
        if (completeCallback)
            completeCallback();
        return;
    }
    StartTask(finishAnim(std::move(completeCallback)));
}

eng::Task ItemsContainer::finishAnim(std::function<void()> completeCallback)
{
    eng::Completion<> lastDone;
    if (images.empty())
        lastDone.Complete();
    // Slots start 0.1 s apart, so five slots start at 0, 0.1, 0.2, 0.3 and 0.4 s. Only the last
    // one reports completion; if its reference is empty, the wait is released here instead.
    for (size_t i = 0; i < images.size(); ++i) {
        const bool last = i + 1 == images.size();
        if (ItemPreviewImage* preview = images[i].Get())
            preview->ShowFinishAnim(last ? std::function<void()>(lastDone.Callback()) : nullptr);
        else if (last)
            lastDone.Complete();
        if (!last)
            co_await eng::WaitSeconds(0.1f);
    }
    co_await lastDone;
    if (completeCallback)
        completeCallback();
}

eng::GameObject* ItemsContainer::TutorActionGetBombCell() const
{
    for (const auto& slot : images)
        if (slot && slot->IsBomb())
            return slot->gameObject();
    return nullptr;
}

std::vector<std::string> ItemsContainer::GetItemsStatus() const
{
    std::vector<std::string> status;
    // One entry per slot, index for index with images; an empty reference counts as found so the
    // list keeps its length.
    for (const auto& slot : images)
        status.push_back(slot ? slot->Status() : std::string(ItemPreviewImage::kFoundStatus));
    return status;
}
