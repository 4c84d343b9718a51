/*
 * Builds a titled 800 by 600 popup window without content, for a screen that has no builder of its
 * own. The frame comes first, because the component is added to its root and then given its fader
 * and window.
 */
#include "ScreenBuilders.h"
#include "ScreenKit.h"

#include "ui/BaseScreen.h"

#include "engine/objects/GameObject.h"

using namespace eng;
using namespace screenkit;

namespace {
// temporary until ShopScreen exists: a popup with nothing in it.
class PlaceholderScreen : public BaseScreen
{
public:
    PlaceholderScreen() = default;
    PlaceholderScreen(const PlaceholderScreen& other) : BaseScreen(other) {}

protected:
    void setScreenType() override { CurrentScreenType = ScreenTypes::Other; }
};
} // namespace

BaseScreen* BuildPlaceholderScreen(Transform* parent, const char* name, const char* titleKey)
{
    Frame f = MakeFrame(name, parent, {800, 600}, titleKey);
    auto* screen = f.root->AddComponent<PlaceholderScreen>();
    UseFrame(screen, f, true);
    return screen;
}
