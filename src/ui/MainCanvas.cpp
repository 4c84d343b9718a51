/*
 * Publishes one canvas through a static pointer and answers size queries from two components
 * cached in Awake: the scaler gives the design resolution, the rectangle the actual size.
 */
#include "ui/MainCanvas.h"

#include "engine/core/StaticState.h"
#include "engine/objects/SingleInstance.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

MainCanvas* MainCanvas::Instance = nullptr;

namespace {
// The lambda runs during static initialization, so the reset is registered without a call from
// elsewhere.
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { MainCanvas::Instance = nullptr; });
    return true;
}();
}

MainCanvas::MainCanvas()
{
    eng::SingleInstance<MainCanvas>::Take(Instance, this);
}

// A copied canvas goes through the same Take as a new one.
MainCanvas::MainCanvas(const MainCanvas& other) : eng::Component(other)
{
    eng::SingleInstance<MainCanvas>::Take(Instance, this);
}

MainCanvas::~MainCanvas()
{
    eng::SingleInstance<MainCanvas>::Release(Instance, this);
}

void MainCanvas::Awake()
{
    mRect = GetComponent<eng::RectTransform>();
    mScaler = GetComponent<eng::CanvasScaler>();
}

float MainCanvas::Width() const
{
    // Without a scaler the size falls back to 1080 by 1920.
    return mScaler ? mScaler->referenceResolution.x : 1080.0f;
}

float MainCanvas::Height() const
{
    return mScaler ? mScaler->referenceResolution.y : 1920.0f;
}

float MainCanvas::RectWidth() const
{
    return mRect ? mRect->rect().width : 0.0f;
}

float MainCanvas::RectHeight() const
{
    return mRect ? mRect->rect().height : 0.0f;
}

eng::Vector2 MainCanvas::GetCurRectSize() const
{
    return {RectWidth(), RectHeight()};
}
