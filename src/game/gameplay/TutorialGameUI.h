#pragma once

#include "game/gameplay/ITutorialGameUI.h"

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Sequence.h"

#include <string>

namespace eng {
class Image;
class Transform;
} // namespace eng
class BoosterHintBtn;
class ILevelController_Tutorial;
class ItemsContainer;
class TutorArrow;
class TutorContinueBtn;
class TutorFocusControl;
class TutorInfoText;

// The tutorial layer above the level HUD: runs the hint, silhouette and bomb tutorials as a
// spotlight on the HUD element concerned, an arrow, an explanation and, for the silhouette and
// bomb, a continue button. Play is frozen (pause flag set, input gate closed) while a step shows.
class TutorialGameUI : public eng::Component, public ITutorialGameUI
{
public:
    // Offsets and rotations of the arrow, text and spotlight, in canvas units and degrees;
    // authored with the scene. The silhouette spotlight has one offset per screen-shape class.
    struct ShiftAddons
    {
        eng::Vector2 ShiftAddonArrowForHint;
        eng::Vector2 ShiftAddonArrowForSilhouette;
        eng::Vector2 ShiftAddonArrowForBomb;
        eng::Vector2 ShiftAddonInfoForHint;
        eng::Vector2 ShiftAddonInfoForSilhouette;
        eng::Vector2 ShiftAddonInfoForBomb;
        eng::Vector3 RotationArrowForHint;
        eng::Vector3 RotationArrowForSilhouette;
        eng::Vector3 RotationArrowForBomb;
        eng::Vector2 ShiftAddonFocusForSilhouette_4_X_3;
        eng::Vector2 ShiftAddonFocusForSilhouette_3_X_2;
        eng::Vector2 ShiftAddonFocusForSilhouette_16_X_10;
        eng::Vector2 ShiftAddonFocusForSilhouette_5_X_3;
        eng::Vector2 ShiftAddonFocusForSilhouette_17_X_10;
        eng::Vector2 ShiftAddonFocusForSilhouette_16_X_9;
        eng::Vector2 ShiftAddonFocusForSilhouette_18_5_X_9;
        eng::Vector2 ShiftAddonFocusForSilhouette_19_5_X_10;
        eng::Vector2 ShiftAddonFocusForSilhouette_18_X_9;
        eng::Vector2 ShiftAddonFocusForSilhouette_18_7_X_9;
        eng::Vector2 ShiftAddonFocusForSilhouette_19_X_9;
        eng::Vector2 ShiftAddonFocusForSilhouette_19_3_X_9;
        eng::Vector2 ShiftAddonFocusForSilhouette_19_5_X_9;

        // The silhouette spotlight's offset for the screen-shape class now reported (zero for none).
        eng::Vector2 FocusForSilhouette(int ratioType) const;
        // For a mirrored (right-to-left) layout: every offset's sideways part turns to the other side.
        void Mirror();
    };

    static constexpr const char* kHintShowedKey = "savedata_tutor_hint_showed";
    static constexpr const char* kSilhouetteShowedKey = "savedata_tutor_silhouette_showed";
    static constexpr const char* kBombShowedKey = "savedata_tutor_bomb_showed";
    static constexpr const char* kHintActivatedKey = "savedata_tutor_hint_activated";

    eng::Ref<eng::Image> FaderImg;
    eng::Ref<TutorFocusControl> focusControl;
    eng::Ref<TutorArrow> arrow;
    eng::Ref<TutorInfoText> infoText;
    eng::Ref<TutorContinueBtn> continueBtn;
    eng::Ref<BoosterHintBtn> boosterBtnHint;
    eng::Ref<ItemsContainer> itemsContainer;
    ShiftAddons shiftAddons;
    eng::Tween mSeq;

    void SetupDI(ILevelController_Tutorial* levelController);

    void StartTutorHint(const std::string& hintItemName) override;
    void StartTutorSilhouette() override;
    void StartTutorBomb() override;

    // A tutorial step is on screen (from its start until play is given back).
    bool Running() const { return mRunning; }
    // A scene object's position on the main canvas, origin at the canvas centre.
    eng::Vector2 CanvasPosition(const eng::Transform* target) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class Kind
    {
        Silhouette,
        Bomb
    };

    // Writes the showed flag and flushes the store; false when the tutorial already ran.
    static bool takeFirstShow(const char* key);
    eng::Task hintTask(std::string hintItemName);
    eng::Task panelTask(Kind kind);
    eng::Task showFocus(eng::Vector2 pos, float radius);
    eng::Task hideFocus();
    void freezePlay();
    // Gives play back and puts everything the tutorial moved or showed where it was.
    void endTutor();
    eng::Vector2 fitInfoShift(eng::Vector2 at, eng::Vector2 shift) const;
    bool levelGone() const;
    eng::Vector2 canvasRectSize() const;

    ILevelController_Tutorial* mLevelController = nullptr;
    bool mFirstEnableDone = false;
    bool mRunning = false;
    eng::Ref<eng::Transform> mHintBtnParent;
    int mHintBtnSiblingIndex = -1;
    float mFocusAlpha = -1.0f; // the spotlight's darkness as authored
};
