/*
 * Plays an ad show by putting a copy of the placeholder template under the container object and
 * handing it the caller's callback. From then on the copy's FakeAdView gives the answer when a
 * button is pressed. If the template, the container or the FakeAdView is missing, the callback
 * gets NotReady at once.
 */
#include "ads/FakeAdsProvider.h"

#include "ads/FakeAdView.h"

#include "engine/core/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"

void FakeAdsProvider::ShowAd(PlacementId needPlacement, AdTypes, ShowCompleteCallback completeShowCallback)
{
    eng::GameObject* placeholder = eng::Resources::LoadTemplate(kTemplatePath);
    eng::GameObject* container = eng::World::Find(kContainerName);
    // When both are missing, the log names the template only.
    if (!placeholder || !container) {
        // Without its placeholder the show cannot happen; answer instead of leaving the caller waiting.
        eng::Log::Error(std::string("[FakeAdsProvider::ShowAd] no ") + (placeholder ? kContainerName : kTemplatePath) +
                        " for " + std::string(PlacementIdName(needPlacement)));
        if (completeShowCallback)
            completeShowCallback(AdShowResTypes::NotReady, "no placeholder");
        return;
    }
    eng::GameObject* view = eng::Object::Instantiate(placeholder, container->transform());
    view->transform()->SetLocalPosition({0, 0, 0});
    view->transform()->SetLocalScale({1, 1, 1});
    // Anchors need a RectTransform, so a template with a plain transform gets one; the copy then
    // fills the container whatever its size.
    auto* rt = dynamic_cast<eng::RectTransform*>(view->transform());
    if (!rt)
        rt = view->AddComponent<eng::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    FakeAdView* fake = view->GetComponent<FakeAdView>();
    if (!fake) {
        eng::Log::Error("[FakeAdsProvider::ShowAd] the placeholder has no FakeAdView");
        // The copy is already in the scene and would stay there with nothing to close it.
        eng::Object::Destroy(view);
        if (completeShowCallback)
            completeShowCallback(AdShowResTypes::NotReady, "no placeholder");
        return;
    }
    // The callback is handed over before activation, so the view never runs without it.
    fake->onShowCompleteResult = std::move(completeShowCallback);
    view->SetActive(true);
}
