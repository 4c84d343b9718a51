#pragma once

#include "engine/objects/Ref.h"

namespace eng {
class Button;
class Camera;
class Canvas;
class GameObject;
class RectTransform;
class Transform;
} // namespace eng
class BoosterHintBtn;
class ComboIndicator;
class BannerSafeArea;
class ComboScoreManager;
class HOGamePlayController;
class ItemsContainer;
class MissIconsPool;
class SceneShifter;
class SuccessIconsPool;
class TimerText;
class TutorHand;
class TutorialGameUI;
class TutorialManager;
class UIManager;

// The level HUD of the main scene: a top bar (level, stars, timer, combo, pause) and a bottom bar
// (items panel, hint button), with the score pop-ups, miss marks, zoom read-outs, the tutorial
// hand, the tutorial layer above it all and the found-item copy. Art comes from <content>/ui.
class LevelHudBuilder
{
public:
    // Height of the top bar (level, timer, pause) in canvas units, from the top edge.
    static constexpr float kTopBarHeight = 190.0f;

    struct Hud
    {
        eng::Canvas* canvas = nullptr;
        eng::RectTransform* topBar = nullptr;
        eng::RectTransform* topContainer = nullptr;
        eng::RectTransform* bottomBar = nullptr;
        eng::RectTransform* bottomContainer = nullptr;
        BannerSafeArea* bottomBand = nullptr; // holds the bottom container above a banner ad
        eng::RectTransform* middleContainer = nullptr;
        // What the bars sit in: the screen less the safe area's insets.
        eng::RectTransform* safeArea = nullptr;
        eng::GameObject* timerPanel = nullptr;
        TimerText* timer = nullptr;
        ComboIndicator* combo = nullptr;
        ItemsContainer* items = nullptr;
        BoosterHintBtn* hintBtn = nullptr;
        eng::Button* pauseBtn = nullptr;
        SuccessIconsPool* successIcons = nullptr;
        MissIconsPool* missIcons = nullptr;
        TutorHand* tutorHand = nullptr;
        TutorialGameUI* tutorialUI = nullptr;
        TutorialManager* tutorialManager = nullptr;
        SceneShifter* sceneShifter = nullptr;
        eng::GameObject* foundItemCopy = nullptr;
        eng::GameObject* hintParticles = nullptr;
    };

    // Builds the HUD canvas under `parent`; the hint particles go into the scene world under `world`.
    static Hud Build(eng::Transform* parent, eng::Transform* world);

    // Hands the gameplay controller the HUD parts it drives, the camera on the picture and the combo.
    static void ConnectController(HOGamePlayController& controller, const Hud& hud, eng::Camera* gameCamera,
                                  ComboScoreManager* combo);
    // Wires the tutorial manager, the tutorial layer, the timer and the controller to each other
    // (the main scene leaves this to RootDI).
    static void ConnectTutorial(const Hud& hud, HOGamePlayController& controller);
    // Hands the screens facade the HUD parts the game reaches through it and the camera on the picture.
    static void ConnectUi(UIManager& ui, const Hud& hud, eng::Camera* gameCamera);
};
