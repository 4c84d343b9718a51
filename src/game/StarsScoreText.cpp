/*
 * Mirrors the stars score into a glow text, first from the stored value and then from change
 * events. OnDestroy unsubscribes because the handler captures this.
 */
#include "game/StarsScoreText.h"

#include "core/GlobalGameData.h"
#include "ui/GlowText.h"

#include "engine/core/Format.h"

void StarsScoreText::Awake()
{
    GlobalGameData::OnStarsScoreChangedEvent.Remove(this);
    GlobalGameData::OnStarsScoreChangedEvent.Add(this, [this](int value) { show(value); });
    show(GlobalGameData::StarsScore());
}

void StarsScoreText::OnDestroy()
{
    GlobalGameData::OnStarsScoreChangedEvent.Remove(this);
    seq.Kill();
}

void StarsScoreText::show(int value)
{
    mCurVal = value;
    if (GlowText* text = starsText.Get())
        text->SetText(eng::Format(kFormat, value));
}
