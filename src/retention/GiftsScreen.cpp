/*
 * Drives a row of gift boxes from opening the screen to paying out the reward. Show sets the boxes
 * from the free-gift clock and the saved states; a click draws a reward and opens the box, at once
 * for a free one or after an advertisement; onBackClick then grants the reward and restarts the
 * clock. mCurOpenedGiftBtn and mCurReward hold the gift in between, and a non-null
 * mCurOpenedGiftBtn blocks further box clicks. The reward is granted only in onBackClick, so a box
 * left open pays nothing. OnDisable saves the states for the next Show.
 */
#include "retention/GiftsScreen.h"

#include "ads/AdsManager.h"
#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "core/GlobalGameData.h"
#include "localization/LocalizationManager.h"
#include "retention/DailyRewardsManager.h"
#include "retention/GiftsScreenGiftBtn.h"
#include "tools/ZephTools.h"
#include "ui/CoinsPanel.h"
#include "ui/FlyingObjectsEmitter.h"
#include "ui/LifePanel.h"
#include "ui/UIManager.h"

#include "engine/core/Clock.h"
#include "engine/core/JsonUtil.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

GiftsScreen* GiftsScreen::instance = nullptr;

namespace {
const bool kResetRegistered = [] {
    eng::StaticState::Register([] { GiftsScreen::instance = nullptr; });
    return true;
}();

using eng::JsonUtil::Json;

// Both sides are UTC, so a change of time zone does not move the gift; the exact moment already
// counts as due.
bool freeGiftDue() { return eng::Clock::UtcNow() >= DailyRewardsManager::FreeGiftNextDate(); }

void setVisible(const eng::Ref<eng::Button>& b, bool visible)
{
    if (b)
        b->gameObject()->SetActive(visible);
}
} // namespace

void FromJson(const Json& j, GiftsScreen::SavedData& d) { eng::JsonUtil::Read(j, "BtnsStates", d.BtnsStates); }

std::string GiftsScreen::SavedData::ToJSON() const
{
    return Json{{"BtnsStates", BtnsStates}}.dump();
}

// Text over 4096 characters is refused before it is parsed; restoreStates treats no result as if
// nothing had been saved.
std::optional<GiftsScreen::SavedData> GiftsScreen::SavedData::CreateFromJSON(const std::string& text)
{
    if (text.size() > 4096)
        return std::nullopt;
    return eng::JsonUtil::CreateFromJSON<SavedData>(text, "GiftsScreen");
}

GiftsScreen::GiftsScreen()
{
    eng::SingleInstance<GiftsScreen>::Take(instance, this);
}

// Copies only the references set up for the screen. The open gift, the running tween and mWired
// start fresh, so the copy's own Awake connects the buttons to the copy.
GiftsScreen::GiftsScreen(const GiftsScreen& other)
    : eng::Component(other), backBtn(other.backBtn), closeBtn(other.closeBtn), giftBtns(other.giftBtns),
      fadeGroup(other.fadeGroup), descrText(other.descrText), flightTarget(other.flightTarget)
{
    eng::SingleInstance<GiftsScreen>::Take(instance, this);
}

GiftsScreen::~GiftsScreen()
{
    eng::SingleInstance<GiftsScreen>::Release(instance, this);
}

bool GiftsScreen::IsShowing()
{
    return instance != nullptr && instance->gameObject()->activeInHierarchy() && !instance->mClosing;
}

void GiftsScreen::Awake()
{
    eng::SingleInstance<GiftsScreen>::Take(instance, this);
    if (mWired)
        return;
    mWired = true;
    if (backBtn)
        backBtn->onClick().Add(this, [this] { onBackClick(); });
    if (closeBtn)
        closeBtn->onClick().Add(this, [this] { Close(); });
}

void GiftsScreen::OnDestroy()
{
    mSeq.Kill();
}

void GiftsScreen::Show()
{
    // Stops a fade-out still running from an earlier Close; its completion would switch the screen
    // off again after it was shown.
    mSeq.Kill();
    mClosing = false;
    mCurOpenedGiftBtn = nullptr;
    mCurReward.reset();
    setVisible(backBtn, false);
    for (const auto& ref : giftBtns) {
        GiftsScreenGiftBtn* btn = ref.Get();
        if (!btn)
            continue;
        // Every box starts as free; restoreStates below turns them into ad or collected boxes when
        // the free gift is not due yet.
        btn->UpdateState(GiftsScreenBtnStates::ClosedDefault);
        btn->OnBtnClickEvent.Add(this, [this](GiftsScreenGiftBtn* b) { onGiftBtnClick(b); });
        btn->ActivateBtn(true);
    }
    gameObject()->SetActive(true);
    restoreStates();
    updateDescr();
    if (!fadeGroup) {
        OnChangedEvent.Invoke();
        return;
    }
    fadeGroup->alpha = 0.0f;
    fadeGroup->interactable = true;
    eng::Ref<eng::CanvasGroup> group = fadeGroup;
    mSeq = eng::Tweens::To([group] { return group ? group->alpha : 1.0f; },
                           [group](float v) {
                               if (group)
                                   group->alpha = v;
                           },
                           1.0f, kFadeInSeconds)
               .SetEase(eng::Ease::Linear)
               .SetLink(this)
               .OnComplete([this] { OnChangedEvent.Invoke(); });
}

void GiftsScreen::Close()
{
    if (mClosing || !gameObject()->activeSelf())
        return;
    mClosing = true;
    mSeq.Kill();
    if (!fadeGroup) {
        gameObject()->SetActive(false);
        return;
    }
    fadeGroup->interactable = false;
    eng::Ref<eng::CanvasGroup> group = fadeGroup;
    mSeq = eng::Tweens::To([group] { return group ? group->alpha : 0.0f; },
                           [group](float v) {
                               if (group)
                                   group->alpha = v;
                           },
                           0.0f, kFadeOutSeconds)
               .SetEase(eng::Ease::Linear)
               .SetLink(this)
               .OnComplete([this] { gameObject()->SetActive(false); });
}

bool GiftsScreen::PressBack()
{
    if (mClosing || !gameObject()->activeInHierarchy() || !closeBtn)
        return false;
    return closeBtn->TryClick();
}

// Runs also when something other than Close switches the screen off. It removes the box handlers
// that Show adds each time; backBtn and closeBtn keep theirs from Awake.
void GiftsScreen::OnDisable()
{
    mSeq.Kill();
    mClosing = false;
    saveStates();
    for (const auto& ref : giftBtns)
        if (GiftsScreenGiftBtn* btn = ref.Get())
            btn->OnBtnClickEvent.Remove(this);
}

void GiftsScreen::setAllBtnsActive(bool active)
{
    for (const auto& ref : giftBtns) {
        GiftsScreenGiftBtn* btn = ref.Get();
        if (!btn)
            continue;
        // Passing true does not enable everything: an opened or collected box stays off, so only
        // boxes that can still be opened react.
        const GiftsScreenBtnStates s = btn->CurrentState();
        btn->ActivateBtn(active && (s == GiftsScreenBtnStates::ClosedDefault || s == GiftsScreenBtnStates::ClosedAds));
    }
}

void GiftsScreen::openGift(GiftsScreenGiftBtn* btn)
{
    // Must be read before UpdateState overwrites it; saveStates writes this value if the gift is
    // left uncollected.
    mOpenedFrom = btn->CurrentState();
    btn->SetRewardType(*mCurReward);
    btn->UpdateState(GiftsScreenBtnStates::Opened);
    setVisible(backBtn, true);
    updateDescr();
    OnChangedEvent.Invoke();
}

// The reward is drawn before the advertisement starts, so an empty table is found out before the
// player watches anything. It waits in mCurReward until the box opens and is dropped if the ad is
// not ready or not watched.
void GiftsScreen::onGiftBtnClick(GiftsScreenGiftBtn* btn)
{
    if (!btn || mCurOpenedGiftBtn || mClosing)
        return;
    const bool free = btn->CurrentState() == GiftsScreenBtnStates::ClosedDefault;
    std::shared_ptr<IGiftRewards> reward =
        free ? DailyRewardsManager::GetRewardForFreeGift() : DailyRewardsManager::GetRewardForAdsGift();
    if (!reward) {
        // An empty or weightless table has nothing to give: the box stays closed.
        eng::Log::Error("[GiftsScreen] the gift table gave no reward; the box stays closed");
        return;
    }
    mCurReward = reward;
    if (free) {
        mCurGiftTypeClicked = GiftTypes::Free;
        mCurOpenedGiftBtn = btn;
        setAllBtnsActive(false);
        openGift(btn);
        return;
    }
    mCurGiftTypeClicked = GiftTypes::Ad;
    setAllBtnsActive(false);
    if (!AdsManager::AdIsReady(PlacementId::daily_rewards)) {
        mCurReward.reset();
        setAllBtnsActive(true);
        return;
    }
    mCurOpenedGiftBtn = btn; // holds other clicks off while the ad runs
    // The ad outlives this call, so box and screen are held as references that turn empty if
    // either is destroyed meanwhile; self is tested before any member is used.
    eng::Ref<GiftsScreenGiftBtn> box = btn;
    AdsManager::ShowAd(
        PlacementId::daily_rewards,
        [this, box, self = eng::Ref<GiftsScreen>(this)](AdShowResTypes result) {
            if (!self)
                return;
            // A click on the ad counts like a full viewing. On any other result, or when the box
            // is gone or the screen was hidden meanwhile, clearing mCurOpenedGiftBtn lets boxes be
            // clicked again.
            const bool watched = result == AdShowResTypes::Watched || result == AdShowResTypes::Clicked;
            if (!watched || !box || !gameObject()->activeInHierarchy()) {
                mCurOpenedGiftBtn = nullptr;
                mCurReward.reset();
                setAllBtnsActive(true);
                return;
            }
            openGift(box.Get());
        },
        -1);
}

void GiftsScreen::onBackClick()
{
    GiftsScreenGiftBtn* opened = mCurOpenedGiftBtn;
    if (!opened || !mCurReward || opened->CurrentState() != GiftsScreenBtnStates::Opened)
        return;
    // Any collected gift uses up the free opening, so the boxes left over become ad boxes. With
    // states 0, 2, 0 and the middle box collected, the row ends as 1, 3, 1.
    for (const auto& ref : giftBtns) {
        GiftsScreenGiftBtn* btn = ref.Get();
        if (!btn || btn == opened || btn->CurrentState() == GiftsScreenBtnStates::Disabled)
            continue;
        btn->UpdateState(GiftsScreenBtnStates::ClosedAds);
    }
    opened->UpdateState(GiftsScreenBtnStates::Disabled);
    opened->ActivateBtn(false);
    setVisible(backBtn, false);

    // Taken out of the members before anything is granted, so a repeated tap ends at the check
    // above and cannot pay twice.
    const std::shared_ptr<IGiftRewards> reward = std::move(mCurReward);
    mCurOpenedGiftBtn = nullptr;
    using Analytics = GameEventsAnalyticsManager;
    Analytics::SendEvent__daily_reward(GlobalGameData::Level(),
                                       mCurGiftTypeClicked == GiftTypes::Ad ? Analytics::DailyReward_RewardTypes::ADS
                                                                            : Analytics::DailyReward_RewardTypes::Free,
                                       reward->RewardType(), reward->RewardCount());
    flyReward(opened, reward->RewardType());
    GlobalGameData::GetReward(*reward);
    // Has to come before updateDescr, which reads the new date to show the countdown.
    DailyRewardsManager::UpdateFreeGiftNextRecieveDate();
    updateDescr();
    OnChangedEvent.Invoke();
}

// Only the animation: an early return leaves the reward itself untouched, as onBackClick grants it
// separately. flightTarget is also the fallback when the coins or life panel is not available.
void GiftsScreen::flyReward(GiftsScreenGiftBtn* from, RewardTypes type)
{
    eng::Transform* layer = FlyingObjectsEmitter::container;
    if (!from || !from->rewardIcon || !layer)
        return;
    eng::GameObject* target = flightTarget.Get();
    if (type == RewardTypes::Coins) {
        if (CoinsPanel* coins = UIManager::GetCoinsPanel())
            target = coins->IconGO();
    } else if (type == RewardTypes::Life) {
        if (LifePanel* life = UIManager::GetLifePanel(); life && life->lifeCounterText)
            target = life->lifeCounterText->gameObject();
    }
    if (!target)
        return;
    eng::GameObject* icon = from->rewardIcon->gameObject();
    // A copy flies, so the icon in the box stays where it is. It is created under another parent,
    // so its position is then set from the original.
    eng::GameObject* copy = eng::Object::Instantiate(icon, layer);
    copy->transform()->SetPosition(icon->transform()->position());
    copy->SetActive(true);
    FlyingObjectsEmitter::ThrowGO(copy, target->transform()->position(), 0.6f, 0.6f, eng::Ease::InOutSine,
                                  [copy = eng::Ref<eng::GameObject>(copy)] {
                                      if (copy)
                                          eng::Object::Destroy(copy.Get());
                                  });
}

// Saved states count only while the free gift is not due; once it is, the free boxes set by Show
// stand and a new round starts. Saved 3, 0, 1 before the time gives 3, 1, 1, because the last step
// turns the leftover 0 into an ad box.
void GiftsScreen::restoreStates()
{
    if (GlobalGameData::DailyRewards_DontLockBtn() && !freeGiftDue()) {
        const std::string text = eng::PlayerPrefs::GetString(SAVEDATA_DAILYREWARDS_GIFTS_SCREEN);
        const std::optional<SavedData> saved = text.empty() ? std::nullopt : SavedData::CreateFromJSON(text);
        if (saved && saved->BtnsStates.size() == giftBtns.size()) {
            for (size_t i = 0; i < giftBtns.size(); ++i) {
                const int v = saved->BtnsStates[i];
                // An open box is never saved; anything else unknown reads as an ad box.
                const GiftsScreenBtnStates s = v == 0 || v == 1 || v == 3 ? static_cast<GiftsScreenBtnStates>(v)
                                                                          : GiftsScreenBtnStates::ClosedAds;
                if (giftBtns[i])
                    giftBtns[i]->UpdateState(s);
            }
        }
    }
    // Before its time there is no free box, saved states or not.
    if (!freeGiftDue()) {
        for (const auto& ref : giftBtns)
            if (GiftsScreenGiftBtn* btn = ref.Get(); btn && btn->CurrentState() == GiftsScreenBtnStates::ClosedDefault)
                btn->UpdateState(GiftsScreenBtnStates::ClosedAds);
    }
}

void GiftsScreen::saveStates()
{
    if (!GlobalGameData::DailyRewards_DontLockBtn())
        return;
    SavedData data;
    for (const auto& ref : giftBtns) {
        // A missing box still writes an entry; skipping it would shift the positions and make the
        // length check in restoreStates fail.
        GiftsScreenBtnStates s = ref ? ref->CurrentState() : GiftsScreenBtnStates::ClosedAds;
        if (s == GiftsScreenBtnStates::Opened)
            s = mOpenedFrom; // left without collecting: it can be opened again
        data.BtnsStates.push_back(static_cast<int>(s));
    }
    eng::PlayerPrefs::SetString(SAVEDATA_DAILYREWARDS_GIFTS_SCREEN, data.ToJSON());
    eng::PlayerPrefs::Save();
}

void GiftsScreen::updateDescr()
{
    if (!descrText)
        return;
    mDescrTimer = 0.0f;
    const eng::DateTime next = DailyRewardsManager::FreeGiftNextDate();
    const eng::DateTime now = eng::Clock::UtcNow();
    bool anyFree = false;
    for (const auto& ref : giftBtns)
        anyFree = anyFree || (ref && ref->CurrentState() == GiftsScreenBtnStates::ClosedDefault);
    // The countdown appears only when nothing is open and no box is free; testing now against next
    // also keeps the difference passed to FormatTimeSpan above zero.
    if (mCurOpenedGiftBtn || anyFree || now >= next)
        LocalizationManager::SetLoca(descrText.Get(), "key_gifts_descr");
    else
        LocalizationManager::SetLoca(descrText.Get(), "key_gifts_next",
                                     {ZephTools::FormatTimeSpan(next - now, true)});
}

void GiftsScreen::Update()
{
    // Unscaled time keeps the countdown moving while game time is paused or slowed.
    mDescrTimer += eng::Time::unscaledDeltaTime();
    if (mDescrTimer >= 1.0f)
        updateDescr();
}
