#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

namespace eng {

class Button;
class GameObject;
class TextLabel;

// The local store's purchase sheet, drawn over everything on a canvas of its own (above the test
// ads), the way a phone's store slides its payment sheet over the app: the product, its price, Buy
// and Cancel; then "Processing…"; then, when the payment does not go through, the store's message
// with OK. It mirrors StoreAgent's sheet each frame and hands the player's presses back to it.
class StoreView : public Component {
public:
    static constexpr int kSortOrder = 32100;

    static StoreView* Build(GameObject* host);

    Ref<GameObject> sheet;
    Ref<TextLabel> title;
    Ref<TextLabel> price;
    Ref<TextLabel> status;
    Ref<Button> buyBtn;
    Ref<Button> cancelBtn;
    Ref<Button> okBtn;

    void Sync();

protected:
    void LateUpdate() override { Sync(); }
};

}  // namespace eng
