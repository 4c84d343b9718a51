/*
 * Fills the type registry from its three sources; nothing here guards against a second call.
 */
#include "AppComponentTypes.h"

#include "ads/FakeAdView.h"
#include "game/HOGameComponentTypes.h"

#include "engine/render/PresentationTypes.h"

void AppComponentTypes::Register()
{
    eng::PresentationTypes::Register();
    HOGameComponentTypes::Register();
    FakeAdView::RegisterTemplateType();
}
