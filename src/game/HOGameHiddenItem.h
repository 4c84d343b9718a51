#pragma once

#include "game/HOGameBaseItem.h"

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/input/PointerHandlers.h"
#include "engine/tween/Sequence.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {
class GameObject;
class PolygonCollider2D;
class Sprite;
class SpriteRenderer;
} // namespace eng

// A searchable object of a scene, known everywhere by its lower-cased itemName. It recognises a
// tap (press and release on it within 15 pixels) and runs its hint shake; what a tap means is the
// scene manager's business.
class HOGameHiddenItem : public HOGameBaseItem, public eng::IPointerDownHandler, public eng::IPointerUpHandler
{
public:
    // A press that moves this far (pixels) before the release is a pan, not a tap.
    static constexpr float kTapMaxMove = 15.0f;

    HOGameHiddenItem() = default;
    // Template copies carry the authored data and references, never the subscribers.
    HOGameHiddenItem(const HOGameHiddenItem& other);

    eng::Event<HOGameHiddenItem*> OnItemClickEvent;

    std::string itemName;
    int32_t standardGroup = -1;
    int32_t bombGroup = -1;
    int32_t silhouetteDiff = -1;
    int32_t silhouetteLayout = -1;
    bool IsFounded = false;
    int32_t SearchIndx = 0;
    eng::Ref<eng::GameObject> patchItemGO;
    std::shared_ptr<eng::Sprite> popupSprite;
    eng::Ref<eng::SpriteRenderer> _renderer;
    eng::Ref<eng::PolygonCollider2D> _collider;
    bool isClosed = false;

    // The item that received the most recent press, or null.
    static HOGameHiddenItem* lastDownClickedItem;

    const std::string& ItemName() const { return itemName; }
    int32_t StandardGroup() const { return standardGroup; }
    int32_t BombGroup() const { return bombGroup; }
    int32_t SilhouetteDiff() const { return silhouetteDiff; }
    int32_t SilhouetteLayout() const { return silhouetteLayout; }
    eng::GameObject* PatchItemGO() const { return patchItemGO.Get(); }
    const std::shared_ptr<eng::Sprite>& PopupSprite() const { return popupSprite; }
    bool IsClosed() const { return isClosed; }
    void SetIsClosed(bool closed) { isClosed = closed; }

    float Width() const;
    float Height() const;
    eng::Vector3 WorldPos() const;
    eng::Vector3 LocalPos() const;
    // Centre of the sprite (the pivot is its bottom-left corner).
    eng::Vector3 CenteredWorldPos() const;
    std::shared_ptr<eng::Sprite> GetSprite() const;

    void LowerName();
    void EnableSearch();
    void DisableSearch();
    void SetPassive();
    void RemoveCollider();
    void HidePatchImage();
    void ShakeAnim(std::function<void()> completeCallback);

    void OnPointerDown(const eng::PointerEventData& eventData) override;
    void OnPointerUp(const eng::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void setColliderEnabled(bool enabled);

    eng::Vector3 mDownPos;
    eng::Sequence seq;
};
