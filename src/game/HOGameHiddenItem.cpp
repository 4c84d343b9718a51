/*
 * Gives a searchable object its size and position, a collider that can be switched or removed, and
 * tap recognition. OnPointerDown records the item and the place of the press; OnPointerUp compares
 * both and raises OnItemClickEvent. The pressed item is static, shared by all items, so at most
 * one of them can be waiting for its release.
 */
#include "game/HOGameHiddenItem.h"

#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cctype>

HOGameHiddenItem* HOGameHiddenItem::lastDownClickedItem = nullptr;

namespace {
const bool s_registered = eng::StaticState::Register([] { HOGameHiddenItem::lastDownClickedItem = nullptr; });
}

// The press position and the running shake also start afresh in a copy. A new authored field has
// to be added to this list, or copies lose it.
HOGameHiddenItem::HOGameHiddenItem(const HOGameHiddenItem& other)
    : HOGameBaseItem(other),
      itemName(other.itemName),
      standardGroup(other.standardGroup),
      bombGroup(other.bombGroup),
      silhouetteDiff(other.silhouetteDiff),
      silhouetteLayout(other.silhouetteLayout),
      IsFounded(other.IsFounded),
      SearchIndx(other.SearchIndx),
      patchItemGO(other.patchItemGO),
      popupSprite(other.popupSprite),
      _renderer(other._renderer),
      _collider(other._collider),
      isClosed(other.isClosed)
{
}

void HOGameHiddenItem::Awake()
{
    if (!_renderer)
        _renderer = GetComponent<eng::SpriteRenderer>();
    if (!_collider)
        _collider = GetComponent<eng::PolygonCollider2D>();
}

float HOGameHiddenItem::Width() const
{
    const auto sprite = GetSprite();
    return sprite ? sprite->rect().width : 0.0f;
}

float HOGameHiddenItem::Height() const
{
    const auto sprite = GetSprite();
    return sprite ? sprite->rect().height : 0.0f;
}

eng::Vector3 HOGameHiddenItem::WorldPos() const
{
    return transform()->position();
}

eng::Vector3 HOGameHiddenItem::LocalPos() const
{
    return transform()->localPosition();
}

eng::Vector3 HOGameHiddenItem::CenteredWorldPos() const
{
    const eng::Vector3 p = WorldPos();
    // A 100 x 40 sprite at 10, 20 is centred on 60, 40. The sprite's own size is used, without the
    // transform's scale.
    return {p.x + Width() * 0.5f, p.y + Height() * 0.5f, p.z};
}

std::shared_ptr<eng::Sprite> HOGameHiddenItem::GetSprite() const
{
    return _renderer ? _renderer->sprite : nullptr;
}

void HOGameHiddenItem::LowerName()
{
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // char.
    std::transform(itemName.begin(), itemName.end(), itemName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
}

void HOGameHiddenItem::setColliderEnabled(bool enabled)
{
    if (_collider)
        _collider->SetEnabled(enabled);
}

void HOGameHiddenItem::EnableSearch()
{
    setColliderEnabled(true);
}

void HOGameHiddenItem::DisableSearch()
{
    setColliderEnabled(false);
}

void HOGameHiddenItem::SetPassive()
{
    setColliderEnabled(false);
}

void HOGameHiddenItem::RemoveCollider()
{
    if (_collider)
        eng::Object::DestroyImmediate(_collider.Get());
    // With the ref cleared, a later EnableSearch or DisableSearch finds no collider and does
    // nothing.
    _collider = nullptr;
}

void HOGameHiddenItem::HidePatchImage()
{
    if (eng::GameObject* patch = patchItemGO.Get()) {
        patch->SetActive(false);
        eng::Object::DestroyImmediate(patch);
    }
    patchItemGO = nullptr;
}

void HOGameHiddenItem::ShakeAnim(std::function<void()> completeCallback)
{
    // Ends a shake still running, so that two of them never move the same transform.
    seq.Kill();
    seq = eng::Sequence::Create();
    seq.Append(eng::Tweens::ShakePosition(transform(), 3.0f, 10.0f, 10, 90.0f, false, true));
    seq.OnComplete([completeCallback = std::move(completeCallback)] {
        if (completeCallback)
            completeCallback();
    });
}

void HOGameHiddenItem::OnPointerDown(const eng::PointerEventData& eventData)
{
    lastDownClickedItem = this;
    mDownPos = eng::Vector3(eventData.position);
}

void HOGameHiddenItem::OnPointerUp(const eng::PointerEventData& eventData)
{
    const bool wasThis = lastDownClickedItem == this;
    const float moved = eng::Vector3::Distance(mDownPos, eng::Vector3(eventData.position));
    // Cleared after the comparison but before the event, so handlers already see the press as
    // over. A move of exactly 15 pixels is no longer a tap.
    lastDownClickedItem = nullptr;
    if (wasThis && moved < kTapMaxMove)
        OnItemClickEvent.Invoke(this);
}

void HOGameHiddenItem::OnDestroy()
{
    seq.Kill();
    eng::Tweens::KillTarget(transform());
    if (lastDownClickedItem == this)
        lastDownClickedItem = nullptr;
    popupSprite.reset();
    _renderer = nullptr;
}
