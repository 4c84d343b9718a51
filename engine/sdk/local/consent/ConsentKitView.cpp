/*
 * Builds the consent windows and keeps them matched to the kit's state. Build assembles a canvas
 * with a dialog and an options window and wires the buttons to static functions of
 * LocalConsentKitControls. No choice is stored here: a press changes the kit's view or pending
 * choices, and Sync, run at the end of Build and from LateUpdate, reads both back. One options
 * window serves both the manage view and the privacy settings.
 */
#include "engine/sdk/local/consent/ConsentKitView.h"

#include "engine/objects/GameObject.h"
#include "engine/sdk/consent/ConsentKit.h"
#include "engine/sdk/local/consent/LocalConsentKitControls.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace eng {

namespace {

const Color kPanel(0.97f, 0.96f, 0.93f, 1.0f);
const Color kInk(0.15f, 0.14f, 0.18f, 1.0f);
const Color kAccent(0.16f, 0.45f, 0.85f, 1.0f);
const Color kQuiet(0.78f, 0.78f, 0.8f, 1.0f);

// Equal anchors give a box of fixed size around one point of the parent: {-450, -620} to {450,
// 620} at the centre is 900 by 1240. Anchors that differ on an axis stretch with the parent, and
// the offsets act as margins.
RectTransform* addRect(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                       Vector2 offsetMax)
{
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

Image* addImage(RectTransform* rt, Color color)
{
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

TextLabel* addLabel(GameObject* parent, const char* name, const std::string& text, int size, Color color,
                    HorizontalAlign align = HorizontalAlign::Center)
{
    RectTransform* rt = addRect(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* label = rt->gameObject()->AddComponent<TextLabel>();
    label->SetText(text);
    label->fontSize = size;
    label->color = color;
    label->horizontalAlign = align;
    label->verticalAlign = VerticalAlign::Middle;
    // Text lies over the button's image, so it must not catch the press meant for the button.
    label->raycastTarget = false;
    return label;
}

// Turns a centre and a size, measured from the parent's middle, into corner offsets: centre {-205,
// -180} with size {390, 140} runs from {-400, -250} to {-10, -110}. Pass labelOut only when the
// text has to change later.
Button* addButton(GameObject* parent, const char* name, const std::string& text, Vector2 center, Vector2 size,
                  Color color, Color textColor, TextLabel** labelOut = nullptr)
{
    RectTransform* rt = addRect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, center - size * 0.5f, center + size * 0.5f);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = addImage(rt, color);
    TextLabel* label = addLabel(rt->gameObject(), "Label", text, 44, textColor);
    if (labelOut)
        *labelOut = label;
    return button;
}

// A window of the kit: a panel in the middle of a dimmed screen that takes every press.
GameObject* addWindow(GameObject* canvas, const char* name, const std::string& title, TextLabel** titleOut)
{
    RectTransform* full = addRect(canvas, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    addImage(full, Color(0, 0, 0, 0.72f));
    RectTransform* panel = addRect(full->gameObject(), "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {-450, -620}, {450, 620});
    addImage(panel, kPanel);
    RectTransform* titleRt = addRect(panel->gameObject(), "TitleArea", {0, 1}, {1, 1}, {50, -200}, {-50, -60});
    TextLabel* t = addLabel(titleRt->gameObject(), "Title", title, 60, kInk);
    if (titleOut)
        *titleOut = t;
    // The panel is returned so that content is placed relative to it; the dimmed backdrop is its
    // parent.
    return panel->gameObject();
}

// y is the row's middle, measured from the panel's middle, and the row is 140 tall: 260 covers 190
// to 330 and 80 covers 10 to 150, leaving 40 between them. stateOut is required, unlike
// addButton's labelOut.
Button* addSwitchRow(GameObject* panel, const char* name, const std::string& text, float y, TextLabel** stateOut)
{
    RectTransform* row = addRect(panel, name, {0, 0.5f}, {1, 0.5f}, {50, y - 70}, {-50, y + 70});
    addImage(row, Color(0.9f, 0.89f, 0.86f, 1));
    // The text stops 260 units short of the right edge and the switch begins at 230, so the two
    // stay 30 apart.
    RectTransform* labelRt = addRect(row->gameObject(), "Text", {0, 0}, {1, 1}, {30, 0}, {-260, 0});
    addLabel(labelRt->gameObject(), "Label", text, 40, kInk, HorizontalAlign::Left);
    RectTransform* toggleRt = addRect(row->gameObject(), "Switch", {1, 0.5f}, {1, 0.5f}, {-230, -50}, {-20, 50});
    auto* button = toggleRt->gameObject()->AddComponent<Button>();
    // Sync recolours the switch through targetGraphic, so the image has to be set here.
    button->targetGraphic = addImage(toggleRt, kAccent);
    *stateOut = addLabel(toggleRt->gameObject(), "State", "On", 40, Color::white());
    return button;
}

}  // namespace

// Runs in the controller's Awake before the kit knows the window, which works because nothing here
// asks the kit for it.
ConsentKitView* ConsentKitView::Build(GameObject* host)
{
    RectTransform* root = addRect(host, "ConsentCanvas", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    GameObject* canvas = root->gameObject();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>()->sortOrder = kSortOrder;
    auto* view = canvas->AddComponent<ConsentKitView>();

    GameObject* dialog = addWindow(canvas, "ConsentDialog", "Your privacy", nullptr);
    RectTransform* textRt = addRect(dialog, "TextArea", {0, 0.5f}, {1, 1}, {60, -40}, {-60, -220});
    view->dialogText = addLabel(textRt->gameObject(), "Text", "", 38, kInk, HorizontalAlign::Left);
    // Refusing is as plain as accepting: two buttons of one size, colour and weight, side by side.
    view->rejectAllBtn = addButton(dialog, "RejectAllBtn", "Reject all", {-205, -180}, {390, 140}, kAccent, Color::white());
    view->acceptAllBtn = addButton(dialog, "AcceptAllBtn", "Accept all", {205, -180}, {390, 140}, kAccent, Color::white());
    view->manageBtn = addButton(dialog, "ManageBtn", "Manage options", {0, -350}, {640, 120}, kQuiet, kInk);
    // Filled with the panel's own colour, so that only the accent text stands out, like a link.
    view->policyBtn = addButton(dialog, "PrivacyPolicyBtn", "Privacy policy", {0, -510}, {480, 90}, kPanel, kAccent);
    // addWindow returned the panel; its parent is kept instead, so hiding the dialog hides the
    // dimmed backdrop too.
    view->dialog = dialog->transform()->parent()->gameObject();

    TextLabel* optionsTitle = nullptr;
    GameObject* options = addWindow(canvas, "ConsentOptions", "Manage options", &optionsTitle);
    view->optionsTitle = optionsTitle;
    TextLabel* adsState = nullptr;
    TextLabel* analyticsState = nullptr;
    view->adsToggle = addSwitchRow(options, "AdsRow", "Personalised advertising", 260, &adsState);
    view->analyticsToggle = addSwitchRow(options, "AnalyticsRow", "Analytics", 80, &analyticsState);
    view->adsState = adsState;
    view->analyticsState = analyticsState;
    view->saveBtn = addButton(options, "SaveBtn", "Save", {0, -250}, {640, 140}, kAccent, Color::white());
    TextLabel* backLabel = nullptr;
    view->backBtn = addButton(options, "BackBtn", "Back", {0, -420}, {640, 120}, kQuiet, kInk, &backLabel);
    view->backLabel = backLabel;
    // Not kept in the view, since Sync never changes it; policyBtn is the dialog's button of the
    // same name.
    addButton(options, "PrivacyPolicyBtn", "Privacy policy", {0, -550}, {480, 90}, kPanel, kAccent)
        ->onClick()
        .Add(view, [] { LocalConsentKitControls::UserOpenPrivacyPolicy(); });
    view->options = options->transform()->parent()->gameObject();

    view->acceptAllBtn->onClick().Add(view, [] { LocalConsentKitControls::UserAcceptAll(); });
    view->rejectAllBtn->onClick().Add(view, [] { LocalConsentKitControls::UserRejectAll(); });
    view->manageBtn->onClick().Add(view, [] { LocalConsentKitControls::UserManage(); });
    view->policyBtn->onClick().Add(view, [] { LocalConsentKitControls::UserOpenPrivacyPolicy(); });
    // The new value is worked out from the pending choice at the moment of the press, so the
    // switch keeps no state that could drift from the kit's.
    view->adsToggle->onClick().Add(view, [] { LocalConsentKitControls::UserSetAds(!LocalConsentKitControls::Pending().ads); });
    view->analyticsToggle->onClick().Add(view, [] { LocalConsentKitControls::UserSetAnalytics(!LocalConsentKitControls::Pending().analytics); });
    view->saveBtn->onClick().Add(view, [] { LocalConsentKitControls::UserSave(); });
    view->backBtn->onClick().Add(view, [] { LocalConsentKitControls::UserBack(); });

    // Brings the windows in line with the kit's view at once instead of waiting for the first
    // LateUpdate.
    view->Sync();
    return view;
}

// Switches the two windows on and off, never the canvas that carries this component. It only reads
// the kit, calls SetActive just when the state differs, and skips a Ref that gives null.
void ConsentKitView::Sync()
{
    const LocalConsentKitControls::View current = LocalConsentKitControls::CurrentView();
    const ConsentKit::Choices& pending = LocalConsentKitControls::Pending();
    const bool showDialog = current == LocalConsentKitControls::View::Dialog;
    const bool showOptions = current == LocalConsentKitControls::View::Manage || current == LocalConsentKitControls::View::Settings;
    if (GameObject* d = dialog.Get(); d && d->activeSelf() != showDialog)
        d->SetActive(showDialog);
    if (GameObject* o = options.Get(); o && o->activeSelf() != showOptions)
        o->SetActive(showOptions);
    if (showDialog) {
        if (TextLabel* t = dialogText.Get()) {
            const std::string age = std::to_string(pending.minAge);
            // The dialog opens for gdpr and ccpa alone, so the second text is the gdpr one. The
            // comparison relies on decide having lowercased the zone.
            t->SetText(pending.zone == "ccpa"
                           ? "We and our partners use data from this device to show ads that suit you and to see how "
                             "the game is played. You may opt out of the sale of your personal information at any "
                             "time in the privacy settings."
                           : "We and our partners use data from this device to show personalised ads and to measure "
                             "how the game is played. Accept all, reject all, or choose what you allow. You must be " +
                                 age + " or older to give consent.");
        }
    }
    if (showOptions) {
        // Settings are opened on their own and close to nothing, while manage returns to the
        // dialog, hence the two labels.
        const bool settings = current == LocalConsentKitControls::View::Settings;
        if (TextLabel* t = optionsTitle.Get())
            t->SetText(settings ? "Privacy settings" : "Manage options");
        if (TextLabel* b = backLabel.Get())
            b->SetText(settings ? "Close" : "Back");
        if (TextLabel* s = adsState.Get())
            s->SetText(pending.ads ? "On" : "Off");
        if (TextLabel* s = analyticsState.Get())
            s->SetText(pending.analytics ? "On" : "Off");
        if (Button* b = adsToggle.Get(); b && b->targetGraphic)
            b->targetGraphic->color = pending.ads ? kAccent : kQuiet;
        if (Button* b = analyticsToggle.Get(); b && b->targetGraphic)
            b->targetGraphic->color = pending.analytics ? kAccent : kQuiet;
    }
}

}  // namespace eng
