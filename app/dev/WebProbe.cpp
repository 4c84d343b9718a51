/*
 * Builds a JSON snapshot of the running game for a test to read, without changing the game.
 * StateJson() reads the singletons and the scene afresh on each call. The helpers turn canvas
 * positions into whole page pixels and return false for a part that can't be placed, and its key
 * is then left out. RecordFrame() feeds two running totals, from which StateJson() takes the frame
 * count and the average time.
 */
#include "dev/WebProbe.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/GlobalGameData.h"
#include "game/HOGameHiddenItem.h"
#include "game/HOGamePlayController.h"
#include "game/HOGameSceneManager.h"
#include "game/gameplay/TutorHand.h"
#include "ui/BaseScreen.h"
#include "ui/StartPauseScreen.h"
#include "ui/UIManager.h"
#include "game/ItemsContainer.h"

#include "engine/objects/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

using namespace eng;

namespace {

// These totals are never reset, so the average covers all frames recorded since the program
// started, slow early ones included.
double s_frameMsTotal = 0;
long s_frames = 0;

// Screen points have their origin at the bottom left; the page's at the top left.
nlohmann::json PagePoint(float x, float y)
{
    // Flipping needs the current screen height: at 2401 high, a point at y 1781 from the bottom
    // becomes 620 from the top.
    return {{"x", std::lround(x)}, {"y", std::lround(static_cast<float>(Screen::height()) - y)}};
}

// The centre of a UI rectangle, through its canvas.
bool RectPoint(const RectTransform* rt, nlohmann::json& out)
{
    const Canvas* canvas = rt ? rt->gameObject()->GetComponentInParent<Canvas>() : nullptr;
    if (!canvas)
        return false;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so their average is the centre wherever the pivot
    // sits. The output is written only on success.
    const Vector2 p = canvas->CanvasToScreen({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
    out = PagePoint(p.x, p.y);
    return true;
}

// A UI rectangle as the page sees it: left, top, width and height in canvas pixels.
bool PageRect(const RectTransform* rt, nlohmann::json& out)
{
    const Canvas* canvas = rt && rt->gameObject()->activeInHierarchy() ? rt->gameObject()->GetComponentInParent<Canvas>() : nullptr;
    if (!canvas)
        return false;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    const Vector2 lo = canvas->CanvasToScreen({corners[0].x, corners[0].y});
    const Vector2 hi = canvas->CanvasToScreen({corners[2].x, corners[2].y});
    const float h = static_cast<float>(Screen::height());
    // The top edge comes from the upper corner: with a height of 2401 and hi.y at 2301, y is 100.
    // Position and size are rounded separately, so x plus w can differ by a pixel from the rounded
    // right edge.
    out = {{"x", std::lround(lo.x)},
           {"y", std::lround(h - hi.y)},
           {"w", std::lround(hi.x - lo.x)},
           {"h", std::lround(hi.y - lo.y)}};
    return true;
}

bool ButtonPoint(const Button* button, nlohmann::json& out)
{
    // A button that is hidden or takes no taps gives no point, so a test isn't sent to press it.
    if (!button || !button->gameObject()->activeInHierarchy() || !button->IsInteractable())
        return false;
    return RectPoint(button->gameObject()->GetComponent<RectTransform>(), out);
}

const char* ScreenName()
{
    // The menu is tested first, because a pause can lie over a running level and has to read as
    // "pause", not "level".
    if (StartPauseScreen::IsShowing() && StartPauseScreen::instance)
        return StartPauseScreen::instance->mCurType == StartPauseScreen::ScreenType::Pause ? "pause" : "start";
    if (GlobalGameData::CurrentGameState == GameStates::InGame)
        return BaseScreen::s_ActivePopups.empty() ? "level" : "level-popup";
    return "other";
}

}  // namespace

std::string WebProbe::StateJson()
{
    nlohmann::json state = {{"screen", ScreenName()},
                            {"level", GlobalGameData::Level()},
                            {"coins", GlobalGameData::CoinsCount()},
                            {"width", Screen::width()},
                            {"height", Screen::height()}};
    nlohmann::json play;
    if (StartPauseScreen::IsShowing() && StartPauseScreen::instance &&
        ButtonPoint(StartPauseScreen::instance->startContinueBtn.Get(), play))
        state["play"] = play;

    // Outside a level scene stays null, and zoom, item, items, itemsLeft and hand are all missing
    // from the result.
    HOGameSceneManager* scene = GlobalGameData::CurrentGameState == GameStates::InGame ? HOGameSceneManager::Instance() : nullptr;
    Camera* cam = scene ? HOGameSceneManager::HogCamera() : nullptr;
    if (scene && cam) {
        state["zoom"] = cam->orthographicSize;
        HOGameHiddenItem* target = nullptr;
        const HOGamePlayController* level = HOGamePlayController::instance;
        // The tutorial's item takes precedence. If there is no such name, or the lookup finds
        // nothing, target stays null and the loop below takes the first active item.
        if (level && !level->TutorHintItemName().empty())
            target = scene->FindItemContainName(level->TutorHintItemName());
        int left = 0;
        nlohmann::json names = nlohmann::json::array();
        for (const auto& ref : scene->ActiveItemsInSearch()) {
            HOGameHiddenItem* item = ref.Get();
            // Empty references and inactive items are skipped before counting, so itemsLeft equals
            // the length of items.
            if (!item || !item->gameObject()->activeInHierarchy())
                continue;
            ++left;
            names.push_back(item->ItemName());
            if (!target)
                target = item;
        }
        state["itemsLeft"] = left;
        state["items"] = names;
        // The tutorial's target did not pass through the loop's filter, so its active state is
        // checked here.
        if (target && target->gameObject()->activeInHierarchy()) {
            const Vector3 p = cam->WorldToScreenPoint(target->CenteredWorldPos());
            nlohmann::json item = PagePoint(p.x, p.y);
            item["name"] = target->ItemName();
            state["item"] = item;
        }
        // The tutorial's pointing hand, where it shows.
        const TutorHand* hand = level ? level->tutorHand.Get() : nullptr;
        nlohmann::json handPoint;
        // Both the hand's object and its handRT must be active. RectPoint() stands last, so it
        // runs only for a hand that shows.
        if (hand && hand->gameObject()->activeInHierarchy() && hand->handRT &&
            hand->handRT->gameObject()->activeInHierarchy() && RectPoint(hand->handRT.Get(), handPoint))
            state["hand"] = handPoint;
    }
    // The top popup (its object's name), the safe area's insets and where the HUD's bars and the
    // items panel are, for a test that checks them against the phone's edges.
    if (!BaseScreen::s_ActivePopups.empty() && BaseScreen::s_ActivePopups.back())
        state["popup"] = BaseScreen::s_ActivePopups.back()->gameObject()->name();
    const SafeArea::Insets insets = SafeArea::Current();
    state["safe"] = {{"left", insets.left}, {"top", insets.top}, {"right", insets.right}, {"bottom", insets.bottom}};
    if (UIManager* ui = UIManager::instance) {
        nlohmann::json hud = nlohmann::json::object();
        // One rect serves all three lookups. It is stored only right after a successful call, so a
        // failed one can't put the previous rectangle under the wrong key.
        nlohmann::json rect;
        if (PageRect(ui->mainUITopContainer.Get(), rect))
            hud["top"] = rect;
        if (PageRect(ui->mainUIBottomContainer.Get(), rect))
            hud["bottom"] = rect;
        if (ItemsContainer* items = ui->itemsPreviewContainer.Get();
            items && PageRect(items->gameObject()->GetComponent<RectTransform>(), rect))
            hud["items"] = rect;
        state["hud"] = hud;
    }
    state["frames"] = s_frames;
    // Frames actually drawn: a still screen adds none, however many frames run.
    state["drawn"] = eng::RenderPipeline::framesDrawn();
    // Before the first recorded frame the average is 0, which avoids a division by zero. As an
    // example, 900 frames totalling 3690 ms give 4.1.
    state["frameMs"] = s_frames > 0 ? s_frameMsTotal / static_cast<double>(s_frames) : 0.0;
    return state.dump();
}

// Each call counts as one frame, so it has to be called once per frame with that frame's whole
// time.
void WebProbe::RecordFrame(double milliseconds)
{
    s_frameMsTotal += milliseconds;
    ++s_frames;
}
