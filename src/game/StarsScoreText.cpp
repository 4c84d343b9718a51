#include "game/StarsScoreText.h"

#include "core/GlobalGameData.h"
#include "ui/GlowText.h"

#include "engine/core/Format.h"

void StarsScoreText::Awake()
{
    GlobalGameData::OnStarsScoreChangedEvent.Remove(this);
    GlobalGameData::OnStarsScoreChangedEvent.Add(this, [this](int value) { show(value); });
    // A new level zeroes the stars without a stars event (the store clears them along with the
    // level), so the level change is the moment the label learns it.
    GlobalGameData::OnLevelChangedEvent.Remove(this);
    GlobalGameData::OnLevelChangedEvent.Add(this, [this](int) { show(GlobalGameData::StarsScore()); });
    show(GlobalGameData::StarsScore());
}

void StarsScoreText::OnDestroy()
{
    GlobalGameData::OnStarsScoreChangedEvent.Remove(this);
    GlobalGameData::OnLevelChangedEvent.Remove(this);
    seq.Kill();
}

void StarsScoreText::show(int value)
{
    mCurVal = value;
    if (GlowText* text = starsText.Get())
        text->SetText(eng::Format(kFormat, value));
}
