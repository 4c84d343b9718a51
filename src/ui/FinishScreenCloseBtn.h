/*
 * Holds the button's one scale tween, which Kill and destruction both end.
 */
#pragma once

#include "engine/objects/Component.h"
#include "engine/tween/Tween.h"

#include <functional>

// The finish screen's "collect" button: pops in.
class FinishScreenCloseBtn : public eng::Component
{
public:
    eng::Tween mSeq;

    FinishScreenCloseBtn() = default;
    // Copies only the base part, so the copy starts with an empty mSeq.
    FinishScreenCloseBtn(const FinishScreenCloseBtn& other) : eng::Component(other) {}

    void ShowAnim(std::function<void()> complete);
    void ShowImmediate();
    void Kill() { mSeq.Kill(); }

protected:
    void OnDestroy() override { mSeq.Kill(); }
};
