/*
 * Builds the purchase sheet once and then keeps it in step with the state that LocalStoreControls
 * reports. Presses go the other way: the button handlers only call LocalStoreControls and leave
 * the widgets alone, so their effect appears when Sync next reads the state. The phase decides
 * which buttons and which status text are visible. Sync runs once at the end of Build and again in
 * every LateUpdate, so it writes only what has changed.
 */
#include "engine/sdk/local/store/StoreView.h"

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/sdk/local/SdkViewKit.h"
#include "engine/sdk/store/StoreAgent.h"
#include "engine/sdk/local/store/LocalStoreControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace eng {

namespace {

const Color kSheet(0.97f, 0.97f, 0.98f, 1.0f);
const Color kInk(0.13f, 0.14f, 0.17f, 1.0f);
const Color kMuted(0.42f, 0.44f, 0.50f, 1.0f);
const Color kGreen(0.05f, 0.52f, 0.33f, 1.0f);

// A label along the sheet's width, `top` canvas units below its upper edge.
TextLabel* line(GameObject* sheet, const char* name, float top, float height, int size, Color color, bool bold)
{
    // Offsets run down from the sheet's upper edge: a top of 150 and a height of 80 give -230 to
    // -150, with 60 units free on both sides.
    RectTransform* rt = sdkview::AddRect(sheet, name, {0, 1}, {1, 1}, {60, -top - height}, {-60, -top});
    auto* label = rt->gameObject()->AddComponent<TextLabel>();
    label->fontSize = size;
    label->color = color;
    label->fontFamily = bold ? "bold" : "default";
    label->horizontalAlign = HorizontalAlign::Center;
    label->verticalAlign = VerticalAlign::Middle;
    label->raycastTarget = false;
    return label;
}

// Unlike line(), this measures up from the sheet's lower edge: a bottom of 190 and a height of 130
// cover 190 to 320.
Button* button(GameObject* sheet, const char* name, const char* text, float bottom, float height, Color back,
               Color ink)
{
    RectTransform* rt = sdkview::AddRect(sheet, name, {0, 0}, {1, 0}, {80, bottom}, {-80, bottom + height});
    Image* image = sdkview::AddFill(rt, back);
    auto* b = rt->gameObject()->AddComponent<Button>();
    b->targetGraphic = image;
    RectTransform* labelRt = sdkview::AddRect(rt->gameObject(), "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* label = labelRt->gameObject()->AddComponent<TextLabel>();
    label->SetText(text);
    label->fontSize = 48;
    label->fontFamily = "bold";
    label->color = ink;
    label->horizontalAlign = HorizontalAlign::Center;
    label->verticalAlign = VerticalAlign::Middle;
    // The label covers the whole button, so it is kept out of hit testing and the press lands on
    // the image behind it.
    label->raycastTarget = false;
    return b;
}

// Tolerates a null object and calls SetActive only on a real change, because Sync asks for the
// same state frame after frame.
void show(GameObject* go, bool on)
{
    if (go && go->activeSelf() != on)
        go->SetActive(on);
}

}  // namespace

StoreView* StoreView::Build(GameObject* host)
{
    RectTransform* root = sdkview::AddRect(host, "StoreCanvas", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* canvasObject = root->gameObject();
    canvasObject->AddComponent<CanvasScaler>();
    canvasObject->AddComponent<Canvas>()->sortOrder = kSortOrder;
    // The view sits on the canvas object, while Sync hides only the holder below it. Hiding the
    // view's own object instead would also switch off the component that has to notice the next
    // opening.
    auto* view = canvasObject->AddComponent<StoreView>();

    // The dimmed app behind the sheet takes every press, so nothing under it can be touched.
    RectTransform* holder = sdkview::AddRect(canvasObject, "PurchaseSheet", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    sdkview::AddFill(holder, Color(0, 0, 0, 0.55f));
    GameObject* sheetRoot = holder->gameObject();
    RectTransform* panel = sdkview::AddRect(sheetRoot, "Sheet", {0, 0}, {1, 0}, {0, 0}, {0, 760});
    sdkview::AddFill(panel, kSheet);
    GameObject* p = panel->gameObject();
    sdkview::AddFill(sdkview::AddRect(p, "Handle", {0.5f, 1}, {0.5f, 1}, {-60, -34}, {60, -24}), Color(0.78f, 0.79f, 0.82f, 1));
    TextLabel* header = line(p, "Header", 60, 50, 32, kMuted, false);
    header->SetText("Local test store");
    sdkview::AddFill(sdkview::AddRect(p, "Rule", {0, 1}, {1, 1}, {60, -122}, {-60, -120}), Color(0.86f, 0.87f, 0.89f, 1));
    view->title = line(p, "Title", 150, 80, 50, kInk, true);
    view->price = line(p, "Price", 240, 80, 60, kGreen, true);
    TextLabel* note = line(p, "Note", 325, 50, 30, kMuted, false);
    note->SetText("Test card \u2022\u2022\u2022\u2022 4242 \u00b7 no real money is charged");
    view->status = line(p, "Status", 390, 140, 38, kInk, false);
    view->buyBtn = button(p, "BuyBtn", "Buy", 190, 130, kGreen, Color::white());
    view->cancelBtn = button(p, "CancelBtn", "Cancel", 50, 120, Color(0.88f, 0.89f, 0.91f, 1), kInk);
    // OK covers 70 to 200 and so overlaps both Cancel (50 to 170) and Buy (190 to 320). This works
    // because Sync shows OK in the Message phase and the other two in the Choose phase. A change
    // to the phases must keep them apart.
    view->okBtn = button(p, "OkBtn", "OK", 70, 130, kGreen, Color::white());
    view->buyBtn->onClick().Add(view, [] { LocalStoreControls::UserBuy(); });
    view->cancelBtn->onClick().Add(view, [] { LocalStoreControls::UserCancel(); });
    view->okBtn->onClick().Add(view, [] { LocalStoreControls::UserDismiss(); });
    view->sheet = sheetRoot;
    // Sets visibility and texts at once, so the sheet does not stay open until the first
    // LateUpdate.
    view->Sync();
    return view;
}

void StoreView::Sync()
{
    const LocalStoreControls::SheetState s = LocalStoreControls::Sheet();
    const bool open = s.phase != LocalStoreControls::SheetPhase::Closed;
    show(sheet.Get(), open);
    // While closed, the texts keep their last values; the call that opens the sheet again also
    // refreshes them below.
    if (!open)
        return;
    // The comparison avoids setting the same text again on every frame.
    if (title && title->text() != s.title)
        title->SetText(s.title);
    if (price && price->text() != s.priceText)
        price->SetText(s.priceText);
    const char* statusText = s.phase == LocalStoreControls::SheetPhase::Processing ? "Processing\u2026" : "";
    // The message is used only in the Message phase; in Choose the status becomes empty, which
    // clears what an earlier purchase left there.
    const std::string wanted = s.phase == LocalStoreControls::SheetPhase::Message ? s.message : statusText;
    if (status && status->text() != wanted)
        status->SetText(wanted);
    // Processing matches none of these conditions, so no button can be pressed while a payment is
    // under way.
    show(buyBtn ? buyBtn->gameObject() : nullptr, s.phase == LocalStoreControls::SheetPhase::Choose);
    show(cancelBtn ? cancelBtn->gameObject() : nullptr, s.phase == LocalStoreControls::SheetPhase::Choose);
    show(okBtn ? okBtn->gameObject() : nullptr, s.phase == LocalStoreControls::SheetPhase::Message);
}

}  // namespace eng
