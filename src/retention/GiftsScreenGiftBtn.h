#pragma once

#include "core/IGiftRewards.h"
#include "retention/GiftsScreenBtnStates.h"

#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"

#include <memory>

namespace eng {
class Button;
class GameObject;
class Image;
class Sprite;
class TextLabel;
} // namespace eng

// One gift box of the gifts screen: closed (free or for an advertisement), opened with its reward,
// or collected.
class GiftsScreenGiftBtn : public eng::Component
{
public:
    eng::Ref<eng::GameObject> closedGO;
    eng::Ref<eng::GameObject> openedGO;
    eng::Ref<eng::GameObject> disabledGO;
    eng::Ref<eng::GameObject> adIconGO;
    eng::Ref<eng::GameObject> freeTagGO; // "Free" under a box that opens for free
    eng::Ref<eng::Image> rewardIcon;
    eng::Ref<eng::TextLabel> rewardCountText;
    eng::Ref<eng::Button> btn;
    std::shared_ptr<eng::Sprite> hintSprite;
    std::shared_ptr<eng::Sprite> lifeSprite;
    std::shared_ptr<eng::Sprite> coinsSprite;

    // Raised with this box when its button is clicked.
    eng::Event<GiftsScreenGiftBtn*> OnBtnClickEvent;

    GiftsScreenGiftBtn() = default;
    GiftsScreenGiftBtn(const GiftsScreenGiftBtn& other);

    GiftsScreenBtnStates CurrentState() const { return mCurState; }
    void UpdateState(GiftsScreenBtnStates state);
    void SetRewardType(const IGiftRewards& reward);
    void ActivateBtn(bool active);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    GiftsScreenBtnStates mCurState = GiftsScreenBtnStates::ClosedDefault;
    bool mWired = false;
};
