#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <vector>

namespace eng {
class RectTransform;
}
class FinishScreenMultiplyPanelCursor;
class FinishScreenMultiplyPanelZone;

// The multiplier bar of the win screen: a cursor sweeps over a row of zones; the zone it last
// entered is the multiplier on offer (1 before it has entered any). Where zones overlap the earlier
// one in the row wins.
class FinishScreenMultiplyPanel : public eng::Component
{
public:
    eng::Event<int> OnMultiplierChangedEvent;
    eng::Ref<FinishScreenMultiplyPanelCursor> mCursor;
    eng::Ref<eng::RectTransform> mCursorMoveZoneRT;
    std::vector<eng::Ref<FinishScreenMultiplyPanelZone>> mZones;

    int SelectedMultiplier() const;
    FinishScreenMultiplyPanelZone* SelectedZone() const;

    void StartPlay();
    void Stop();
    void ResetCursor();
    void StartCursorMove();
    void StopCursor();
    // One cursor position on the screen: selects the first zone that holds it, if any.
    void OnCursorScreenPos(eng::Vector2 screenPoint);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Ref<FinishScreenMultiplyPanelZone> mSelectedZone;
};
