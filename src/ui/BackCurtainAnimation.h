/*
 * Declares the curtain component: static entry points for callers, the panel references and sizes
 * to configure, and the state of the running animation. Callers need no pointer to the curtain,
 * since the static calls look it up through instance.
 */
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Sequence.h"

#include <functional>

namespace eng {
class RectTransform;
}

// Two panels that close over the level picture between levels. Show closes them, Hide opens them;
// both are idempotent.
class BackCurtainAnimation : public eng::Component
{
public:
    static BackCurtainAnimation* instance;

    eng::Ref<eng::RectTransform> leftRT;
    eng::Ref<eng::RectTransform> rightRT;
    // Serves both as the width of an open panel and as its distance from the closed position: x is
    // -160 for the left panel and 160 for the right one.
    float minOpenedSize = 160.0f;

    float sizeX_Def = 600.0f;
    float sizeX_RATIO_4_X_3 = 600.0f;
    float sizeX_RATIO_3_X_2 = 600.0f;
    float sizeX_RATIO_16_X_10 = 600.0f;
    float sizeX_RATIO_5_X_3 = 600.0f;
    float sizeX_RATIO_17_X_10 = 600.0f;
    float sizeX_RATIO_16_X_9 = 600.0f;
    float sizeX_RATIO_18_5_X_9 = 600.0f;
    float sizeX_RATIO_19_5_X_10 = 600.0f;
    float sizeX_RATIO_18_X_9 = 600.0f;
    float sizeX_RATIO_18_7_X_9 = 600.0f;
    float sizeX_RATIO_19_X_9 = 600.0f;
    float sizeX_RATIO_19_3_X_9 = 600.0f;
    float sizeX_RATIO_19_5_X_9 = 600.0f;

    // The closed width in use, copied from one of the fields above by chooseClosedWidth.
    float mSizeX = 600.0f;
    // True from the start of a closing to the start of an opening, so it does not tell whether the
    // panels have arrived.
    bool mShowed = false;
    eng::Sequence mSeq;

    BackCurtainAnimation();
    BackCurtainAnimation(const BackCurtainAnimation& other) = default;
    ~BackCurtainAnimation() override;

    static void ShowNow();
    static void Show(std::function<void()> completeCallback);
    static void Hide(std::function<void()> completeCallback);
    static bool IsShowed() { return instance != nullptr && instance->mShowed; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void chooseClosedWidth();
    void showNow();
    void show(std::function<void()> completeCallback);
    void hide(std::function<void()> completeCallback);
};
