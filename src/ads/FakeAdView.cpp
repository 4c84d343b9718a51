#include "ads/FakeAdView.h"

#include "engine/objects/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"

void FakeAdView::RegisterTemplateType()
{
    eng::ComponentRegistry::Register<FakeAdView>("FakeAdView", [](FakeAdView& view, const eng::FieldReader& f) {
        f.GetRef("cancelBtn", view.cancelBtn);
        f.GetRef("completeBtn", view.completeBtn);
    });
}

void FakeAdView::OnEnable()
{
    if (mWired)
        return;
    mWired = true;
    if (eng::Button* cancel = cancelBtn.Get())
        cancel->onClick().Add(this, [this] { Cancel(); });
    if (eng::Button* complete = completeBtn.Get())
        complete->onClick().Add(this, [this] { Complete(); });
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
    auto callback = std::move(onShowCompleteResult);
    onShowCompleteResult = nullptr;
    if (callback)
        callback(result, "");
    gameObject()->SetActive(false);
    // Every show makes a fresh placeholder; a finished one is not needed again.
    eng::Object::Destroy(gameObject());
}
