/*
 * Runs one placeholder show from start to result. Enabling the view adds the widgets its template
 * lacks and wires both buttons; a press of either ends in finish, which reports the result and
 * destroys the object. Whoever creates the view must set onShowCompleteResult before a press, or
 * the view closes without an answer.
 */
#include "ads/FakeAdView.h"

#include "engine/objects/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace {

eng::Button* makeButton(eng::GameObject* parent, const char* name, const char* text, eng::Vector2 anchor,
                        eng::Color color)
{
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<eng::RectTransform>();
    // Both anchors are the same point, so the size delta is the button's whole size: 420 by 140
    // units.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta({420, 140});
    auto* image = go->AddComponent<eng::Image>();
    image->color = color;
    auto* button = go->AddComponent<eng::Button>();
    button->targetGraphic = image;
    eng::GameObject* labelObject = eng::GameObject::Create("Label", go);
    auto* labelRect = labelObject->AddComponent<eng::RectTransform>();
    // The label is stretched over its button with no margins.
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetOffsetMin({0, 0});
    labelRect->SetOffsetMax({0, 0});
    auto* label = labelObject->AddComponent<eng::TextLabel>();
    label->SetText(text);
    label->horizontalAlign = eng::HorizontalAlign::Center;
    // The label covers the button, so it must let presses through to the image behind it.
    label->raycastTarget = false;
    return button;
}

}  // namespace

void FakeAdView::RegisterTemplateType()
{
    eng::ComponentRegistry::Register<FakeAdView>("FakeAdView", [](FakeAdView& view, const eng::FieldReader& f) {
        f.GetRef("cancelBtn", view.cancelBtn);
        f.GetRef("completeBtn", view.completeBtn);
        view.backColor = f.GetColor("backColor", view.backColor);
    });
}

void FakeAdView::OnEnable()
{
    // Enabling can happen more than once; without this guard each press would run its handler
    // several times.
    if (mWired)
        return;
    mWired = true;
    // The widgets come first, so that buttons made here get their handlers below.
    makeWidgets();
    if (eng::Button* cancel = cancelBtn.Get())
        cancel->onClick().Add(this, [this] { Cancel(); });
    if (eng::Button* complete = completeBtn.Get())
        complete->onClick().Add(this, [this] { Complete(); });
}

void FakeAdView::makeWidgets()
{
    // A template's own image keeps its colour; backColor applies only to an image made here.
    if (!GetComponent<eng::Image>()) {
        auto* back = gameObject()->AddComponent<eng::Image>();
        back->color = backColor;  // also keeps presses off whatever is below
    }
    if (!cancelBtn)
        cancelBtn = makeButton(gameObject(), "CancelBtn", "Cancel", {0.5f, 0.35f}, {0.6f, 0.25f, 0.25f, 1});
    if (!completeBtn)
        completeBtn = makeButton(gameObject(), "CompleteBtn", "Complete", {0.5f, 0.55f}, {0.2f, 0.6f, 0.3f, 1});
}

void FakeAdView::Cancel()
{
    finish(AdShowResTypes::Canceled);
}

void FakeAdView::Complete()
{
    finish(AdShowResTypes::Watched);
}

void FakeAdView::finish(AdShowResTypes result)
{
    // The callback is taken out of the field before it runs, so a second press or a call back into
    // this view finds none and the result is reported once.
    auto callback = std::move(onShowCompleteResult);
    onShowCompleteResult = nullptr;
    if (callback)
        callback(result, "");
    gameObject()->SetActive(false);
    // Every show makes a fresh placeholder; a finished one is not needed again.
    eng::Object::Destroy(gameObject());
}
