/*
 * Finds the scene's components below one root object and hands them the partners they work with. A
 * receiver that is absent is skipped, and the others are still wired. Gameplay, the tutorial
 * manager and the tutorial UI refer to one another in a ring, which is why they are joined by
 * setters after creation.
 */
#include "core/RootDI.h"

#include "analytics/AppMetricsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/MainController.h"
#include "game/ComboIndicator.h"
#include "game/ComboScoreManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/HOGameSceneManager.h"
#include "game/HOGamePlayController.h"
#include "game/TimerText.h"
#include "game/gameplay/TutorialGameUI.h"
#include "game/gameplay/TutorialManager.h"
#include "ui/LifeLoseOnFailManager.h"

#include "engine/objects/GameObject.h"

#include <vector>

RootDI::~RootDI() = default;

void RootDI::init()
{
    eng::GameObject* root = gameObject();

    // 1. the app-metrics sink as an extra analytics destination
    if (auto* analytics = root->GetComponentInChildren<GameEventsAnalyticsManager>(true)) {
        // The list may stay empty; SetupDI is called either way.
        std::vector<IGameEventsAnalytics*> sinks;
        if (auto* appMetrics = root->GetComponentInChildren<AppMetricsManager>(true))
            sinks.push_back(appMetrics);
        analytics->SetupDI(sinks);
    }

    // 2.
    auto* tutorialManager = root->GetComponentInChildren<TutorialManager>(true);
    // Found once and used twice: the manager receives it here, and it receives the gameplay
    // controller in step 4.
    auto* tutorialUI = root->GetComponentInChildren<TutorialGameUI>(true);
    if (tutorialManager)
        tutorialManager->SetupDI(tutorialUI, root->GetComponentInChildren<TimerText>(true));

    // 3.
    auto* combo = root->GetComponentInChildren<ComboScoreManager>(true);
    if (combo)
        combo->SetupDI(root->GetComponentInChildren<ComboIndicator>(true));

    // 4.
    if (auto* gameplay = root->GetComponentInChildren<HOGamePlayController>(true)) {
        gameplay->SetupDI(tutorialManager);
        if (tutorialUI)
            tutorialUI->SetupDI(gameplay);
    }

    // 5.
    if (auto* controller = root->GetComponentInChildren<MainController>(true))
        controller->SetupDI(root->GetComponentInChildren<LifeLoseOnFailManager>(true));
}
