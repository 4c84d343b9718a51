/*
 * Turns the cursor's screen positions into a chosen zone. Enabling the panel clears the choice,
 * puts the cursor back and starts the sweep; each reported position is tested against the zones,
 * and a new zone raises OnMultiplierChangedEvent. Disabling clears the choice, while Stop keeps it
 * for later reading.
 */
#include "ui/FinishScreenMultiplyPanel.h"

#include "tools/ZephTools.h"
#include "ui/FinishScreenMultiplyPanelCursor.h"
#include "ui/FinishScreenMultiplyPanelZone.h"

#include "engine/ui/RectTransform.h"

int FinishScreenMultiplyPanel::SelectedMultiplier() const
{
    const FinishScreenMultiplyPanelZone* zone = mSelectedZone.Get();
    return zone ? zone->Multiplier() : 1;
}

FinishScreenMultiplyPanelZone* FinishScreenMultiplyPanel::SelectedZone() const
{
    return mSelectedZone.Get();
}

void FinishScreenMultiplyPanel::OnEnable()
{
    StartPlay();
}

void FinishScreenMultiplyPanel::OnDisable()
{
    mSelectedZone = nullptr;
    ResetCursor();
}

void FinishScreenMultiplyPanel::StartPlay()
{
    mSelectedZone = nullptr;
    ResetCursor();
    StartCursorMove();
}

void FinishScreenMultiplyPanel::Stop()
{
    // mSelectedZone is left alone, so SelectedMultiplier still answers for the zone the cursor
    // last entered.
    StopCursor();
}

void FinishScreenMultiplyPanel::ResetCursor()
{
    if (FinishScreenMultiplyPanelCursor* cursor = mCursor.Get()) {
        cursor->OnScreenPosUpdatedEvent.Remove(this);
        cursor->ResetCursor();
    }
}

void FinishScreenMultiplyPanel::StartCursorMove()
{
    FinishScreenMultiplyPanelCursor* cursor = mCursor.Get();
    if (!cursor)
        return;
    // StartPlay calls ResetCursor first, which removes the earlier handler before this one is
    // added.
    cursor->OnScreenPosUpdatedEvent.Add(this, [this](eng::Vector2 p) { OnCursorScreenPos(p); });
    const eng::RectTransform* track = mCursorMoveZoneRT.Get();
    cursor->StartMove(track ? track->rect().width : 0.0f);
}

void FinishScreenMultiplyPanel::StopCursor()
{
    if (FinishScreenMultiplyPanelCursor* cursor = mCursor.Get()) {
        cursor->OnScreenPosUpdatedEvent.Remove(this);
        cursor->StopCursor();
    }
}

void FinishScreenMultiplyPanel::OnCursorScreenPos(eng::Vector2 screenPoint)
{
    for (auto& ref : mZones) {
        FinishScreenMultiplyPanelZone* zone = ref.Get();
        eng::RectTransform* rt = zone ? zone->RT() : nullptr;
        if (!rt || !ZephTools::CheckRectContainsPoint(screenPoint, *rt))
            continue;
        // Moving within one zone raises no event; entering another does, even if its multiplier is
        // the same.
        if (zone != mSelectedZone.Get()) {
            mSelectedZone = zone;
            OnMultiplierChangedEvent.Invoke(zone->Multiplier());
        }
        return;
    }
}
