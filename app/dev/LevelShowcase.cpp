/*
 * Plays a level through fed pointer input and asks for a screenshot at chosen moments. Setup
 * supplies the screenshot callback, controller and camera; Start launches play, a coroutine that
 * goes through the tutorial, the wheel zoom, a hint, one tap meant as a miss, and then the items
 * until none is left or its round limit is reached. Before tapping an item it asks TapPointFor for
 * a point that really reaches it, and pans the picture when there is none. Since the game goes on
 * during every wait, play looks at its state again after waiting.
 */
#include "dev/LevelShowcase.h"

#include "game/gameplay/TutorContinueBtn.h"
#include "game/gameplay/TutorialGameUI.h"

#include "AppContext.h"

#include "core/GlobalGameData.h"
#include "game/BoosterHintBtn.h"
#include "game/HOGameHiddenItem.h"
#include "game/HOGamePlayController.h"
#include "game/HOGameSceneManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/PointerDispatcher.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

using namespace eng;

// Call this before the task started by Start needs the values; play ends early if the controller
// or the camera is missing.
void LevelShowcase::Setup(const AppContext& context, HOGamePlayController* controller, Camera* gameCamera)
{
    mShot = context.requestScreenshot;
    mController = controller;
    mCamera = gameCamera;
}

void LevelShowcase::Start()
{
    StartTask(play());
}

// Without a callback the level is still played, just without pictures.
void LevelShowcase::shot(const std::string& name)
{
    if (mShot)
        mShot(name);
}

// Returns false, leaving out untouched, if the item has no collider or none of the sampled points
// can be tapped with the camera where it is now. The caller takes that as a reason to pan.
bool LevelShowcase::TapPointFor(const HOGameHiddenItem& item, const Camera& camera, Vector2& out)
{
    const PolygonCollider2D* collider = item._collider.Get();
    if (!collider)
        return false;
    const Rect bounds = collider->localBounds();
    const Vector3 origin = item.transform()->position();
    // Scan the outline's box from the middle outwards; the first point the dispatch would give
    // to this very item wins.
    for (int ring = 0; ring <= 6; ++ring)
        for (int iy = -ring; iy <= ring; ++iy)
            for (int ix = -ring; ix <= ring; ++ix) {
                // Visits only the border of the square, as smaller rings have already covered the
                // inside. Ring 1 adds 8 points around the centre; all seven rings make a 13 by 13
                // grid.
                if (std::max(std::abs(ix), std::abs(iy)) != ring)
                    continue;
                // Steps are 1/14 of the box, so ring 6 stays within it, at about 0.07 and 0.93.
                // With x -70 and width 140, ix 3 gives -70 + 140 * (0.5 + 3/14) = 30.
                const Vector2 local{bounds.x + bounds.width * (0.5f + ix / 14.0f),
                                    bounds.y + bounds.height * (0.5f + iy / 14.0f)};
                if (!collider->OverlapLocalPoint(local))
                    continue;
                const Vector3 screen = camera.WorldToScreenPoint({origin.x + local.x, origin.y + local.y, 0});
                const Vector2 p{screen.x, screen.y};
                if (p.x < 2 || p.y < 2 || p.x > Screen::width() - 2 || p.y > Screen::height() - 2)
                    continue;
                // Any UI at this point would take the tap instead of the picture.
                if (Canvas::RaycastAll(p))
                    continue;
                // An item overlapped by another can still be hit elsewhere, so a wrong hit moves
                // on to the next sample instead of giving up.
                if (PointerDispatcher::WorldHit(p) != item.gameObject())
                    continue;
                out = p;
                return true;
            }
    return false;
}

// The frames between press and release let the game see them as separate events. The point is
// taken by value, so it stays valid while the coroutine is suspended.
Task LevelShowcase::tap(Vector2 p)
{
    Input::FeedPointerDown(1, p.x, p.y);
    co_await NextFrame();
    co_await NextFrame();
    Input::FeedPointerUp(1, p.x, p.y);
    co_await NextFrame();
}

Task LevelShowcase::play()
{
    // Wait for the level to run (a tutorial step keeps the input closed from the start).
    TutorialGameUI* tutorial = GetComponentInChildren<TutorialGameUI>(true);
    auto running = [tutorial] { return tutorial != nullptr && tutorial->Running(); };
    while ((!HOGameSceneManager::CanInput() && !running()) ||
           GlobalGameData::CurrentGameState != GlobalGameData::GameStates::InGame)
        co_await NextFrame();
    if (running()) {
        co_await WaitSeconds(1.0f); // spotlight, arrow and text in
        shot("level_tutorial");
        // The limit keeps a tutorial that never ends from blocking the run. A pass is either one
        // idle frame or a tap with its waits, so this is not a fixed time.
        for (int guard = 0; running() && guard < 600; ++guard) {
            TutorContinueBtn* next = tutorial->continueBtn.Get();
            BoosterHintBtn* hintBtn = tutorial->boosterBtnHint.Get();
            Button* target = nullptr;
            // Waits for the continue button to reach nearly full scale before tapping it. The hint
            // button is a target only while it sits directly under the tutorial.
            if (next != nullptr && next->gameObject()->activeInHierarchy() && next->transform()->localScale().x > 0.99f)
                target = next->mBtn.Get();
            else if (hintBtn && hintBtn->transform()->parent() == tutorial->transform())
                target = hintBtn->btn.Get();
            if (!target) {
                co_await NextFrame();
                continue;
            }
            if (next && target == next->mBtn.Get())
                shot("level_tutorial_continue");
            Vector3 corners[4];
            target->GetComponent<RectTransform>()->GetWorldCorners(corners);
            const Canvas* canvas = target->GetComponentInParent<Canvas>();
            const Vector2 mid{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
            co_await tap(canvas ? canvas->CanvasToScreen(mid) : mid);
            co_await WaitSeconds(0.6f);
        }
    }
    co_await WaitSeconds(3.5f); // the first level's camera glide
    shot("level_start");

    // Resolved only now, after the long waits, because either object may have gone in the
    // meantime.
    HOGamePlayController* controller = mController.Get();
    Camera* camera = mCamera.Get();
    if (!controller || !camera)
        co_return;

    // Zoom in with the wheel (a two-finger pinch on a desktop), look, and let the hint zoom back out.
    for (int i = 0; i < 4; ++i) {
        Input::FeedWheel(Screen::width() * 0.5f, Screen::height() * 0.5f, 1.0f);
        co_await NextFrame();
        co_await NextFrame();
    }
    co_await WaitSeconds(0.5f);
    shot("level_zoomed");

    // A hint through the real button.
    if (BoosterHintBtn* hint = controller->hintBtn.Get()) {
        auto* rt = hint->GetComponent<RectTransform>();
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        const Canvas* canvas = rt->GetComponentInParent<Canvas>();
        const Vector2 mid{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        co_await tap(canvas ? canvas->CanvasToScreen(mid) : mid);
        co_await WaitSeconds(0.9f);
        shot("level_hint");
        co_await WaitSeconds(2.5f);
    }

    HOGameSceneManager* manager = controller->HogManager();
    if (manager && manager->BombItem()) {
        co_await WaitSeconds(2.0f);
        shot("level_bomb");
    }

    // One miss on an empty spot of the picture, then every item.
    bool missed = false;
    bool foundShot = false;
    int guard = 0;
    // The manager is fetched again each round since the waits below may outlast it. Rounds spent
    // waiting for input count towards the 200 too.
    while ((manager = controller->HogManager()) && manager->ExistsItemsToSearch() && guard++ < 200) {
        if (!HOGameSceneManager::CanInput()) {
            co_await NextFrame();
            continue;
        }
        if (!missed) {
            // Set before the test, so the miss is tried once even if the centre turns out to be
            // covered by UI or has nothing to hit.
            missed = true;
            const Vector2 p{Screen::width() * 0.5f, Screen::height() * 0.5f};
            if (PointerDispatcher::WorldHit(p) && !Canvas::RaycastAll(p)) {
                co_await tap(p);
                co_await WaitSeconds(0.3f);
            }
        }
        bool tapped = false;
        eng::Ref<HOGameHiddenItem> offView;
        for (const auto& ref : manager->ActiveItemsInSearch()) {
            HOGameHiddenItem* item = ref.Get();
            if (!item || item->IsFounded)
                continue;
            Vector2 p;
            if (!TapPointFor(*item, *camera, p)) {
                // Remembers the first item that cannot be tapped; it is used only if no other item
                // can be tapped this round.
                if (!offView)
                    offView = item;
                continue;
            }
            // Read before the tap, because finding the item can change the count.
            const bool last = manager->ActiveItemsCnt() == 1;
            co_await tap(p);
            tapped = true;
            if (!foundShot) {
                foundShot = true;
                co_await WaitSeconds(0.12f);
                shot("level_found"); // the copy pops over the item, its slot fades
            }
            co_await WaitSeconds(last ? 0.1f : 0.8f);
            // Leaves the loop after one tap: the tap and the waits can change the list being
            // walked, so the next round starts over with a fresh one.
            break;
        }
        if (!tapped && offView) {
            // Drag the picture so the item comes into view, as a player would.
            const Vector3 s = camera->WorldToScreenPoint(offView->CenteredWorldPos());
            // Moves at most 400 pixels per drag. On a screen 1080 wide, an item at x 1500 is 960
            // off centre, so dx is 400 and the pointer goes left from 540 to 140 in steps of 40;
            // later rounds cover the rest.
            const float dx = std::clamp(s.x - Screen::width() * 0.5f, -400.0f, 400.0f);
            const Vector2 from{Screen::width() * 0.5f, Screen::height() * 0.5f};
            Input::FeedPointerDown(1, from.x, from.y);
            co_await NextFrame();
            for (int i = 1; i <= 10; ++i) {
                Input::FeedPointerMove(1, from.x - dx * i / 10.0f, from.y);
                co_await NextFrame();
            }
            Input::FeedPointerUp(1, from.x - dx, from.y);
            co_await WaitSeconds(0.2f);
        } else if (!tapped) {
            // Nothing to tap and nothing to pan to, so give the game time to change before looking
            // again.
            co_await WaitSeconds(0.5f);
        }
        // The loop test has already raised guard, so this is the end of the third round. The
        // picture is skipped if that round found the input closed.
        if (guard == 3)
            shot("level_mid");
    }
    // The found copy pops, the camera zooms out, then the panel pops in again.
    co_await WaitSeconds(1.0f);
    shot("level_finish");
}
