#pragma once

#include "core/IGiftRewards.h"
#include "retention/GiftTypes.h"
#include "retention/GiftsScreenBtnStates.h"

#include "engine/core/Event.h"
#include "engine/objects/Component.h"
#include "engine/objects/Ref.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
class TextLabel;
class Transform;
} // namespace eng
class GiftsScreenGiftBtn;

// A row of gift boxes: when the free gift is due one box opens for free, after collecting it the
// others open one by one for a rewarded advertisement. Every collected gift restarts the
// free-gift clock.
class GiftsScreen : public eng::Component
{
public:
    static constexpr const char* SAVEDATA_DAILYREWARDS_GIFTS_SCREEN = "savedata_dailyrewards_gifts_screen";
    static constexpr float kFadeInSeconds = 0.3f;
    static constexpr float kFadeOutSeconds = 0.2f;

    struct SavedData {
        std::vector<int> BtnsStates;
        std::string ToJSON() const;
        static std::optional<SavedData> CreateFromJSON(const std::string& text);
    };

    static GiftsScreen* instance;

    eng::Ref<eng::Button> backBtn;  // collects the open gift
    eng::Ref<eng::Button> closeBtn;
    std::vector<eng::Ref<GiftsScreenGiftBtn>> giftBtns; // in layout order
    eng::Ref<eng::CanvasGroup> fadeGroup;
    eng::Ref<eng::TextLabel> descrText;    // what to do now, or when the next free gift comes
    eng::Ref<eng::GameObject> flightTarget; // where a hint flies (the coins and lives go to their panels)

    GiftsScreenGiftBtn* mCurOpenedGiftBtn = nullptr;
    std::shared_ptr<IGiftRewards> mCurReward;
    GiftTypes mCurGiftTypeClicked = GiftTypes::Free;
    eng::Tween mSeq;

    // Raised when the screen has finished opening and whenever a box changes (screenshots, tools).
    eng::Event<> OnChangedEvent;

    GiftsScreen();
    GiftsScreen(const GiftsScreen& other);
    ~GiftsScreen() override;

    static bool IsShowing();

    void Show();
    void Close();
    // Back / Esc: taps the close button, as a finger on it would. Returns whether it did.
    bool PressBack();

    void onGiftBtnClick(GiftsScreenGiftBtn* btn);
    void onBackClick();

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void setAllBtnsActive(bool active);
    void openGift(GiftsScreenGiftBtn* btn);
    void restoreStates();
    void saveStates();
    void flyReward(GiftsScreenGiftBtn* from, RewardTypes type);
    void updateDescr();

    bool mWired = false;
    bool mClosing = false;
    // The state the open box had before it opened, so closing without collecting keeps it openable.
    GiftsScreenBtnStates mOpenedFrom = GiftsScreenBtnStates::ClosedDefault;
    float mDescrTimer = 0.0f;
};
