/*
 * Keeps one answer to "is the network there?" and pushes it to whoever depends on it. The probe
 * loop, started when the component is enabled, stores each result, raises the checked event,
 * updates registered buttons if the state changed, and releases callers waiting for the first
 * answer. After a pause it either raises the available event or asks for the offline banner. The
 * static functions work through the single instance; without one the game counts as online and
 * registration does nothing.
 */
#include "core/InternetChecker.h"

#include "core/BuildSettings.h"

#include <algorithm>

#include "game/BoosterBaseBtn.h"
#include "localization/LocalizationManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SingleInstance.h"
#include "engine/sdk/PlatformSettings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/net/WebRequest.h"

InternetChecker* InternetChecker::instance = nullptr;
eng::Event<bool> InternetChecker::OnInternetConnectionCheckedEvent;
eng::Event<> InternetChecker::OnInternetAvailableEvent;

namespace {

// The pointer and the listener lists are static and would otherwise outlast the objects that set
// them, so the reset drops them together.
const bool s_registered = eng::StaticState::Register([] {
    InternetChecker::instance = nullptr;
    InternetChecker::OnInternetConnectionCheckedEvent.Clear();
    InternetChecker::OnInternetAvailableEvent.Clear();
});

constexpr float kBannerMove = 0.5f;
constexpr float kBannerStay = 4.0f;

}  // namespace

// Backdating by 30 seconds puts the last showing beyond the 20-second minimum, so the first
// offline banner is not held back.
InternetChecker::InternetChecker()
    : echoServer(eng::PlatformSettings::Internet().probeUrl.empty() ? BuildSettings::InternetProbeUrl()
                                                                     : eng::PlatformSettings::Internet().probeUrl),
      mLastPanelShowTime(eng::Clock::UtcNow().AddSeconds(-30))
{
}

void InternetChecker::Awake()
{
    eng::SingleInstance<InternetChecker>::Take(instance, this);
}

void InternetChecker::OnEnable()
{
    if (!mLoop || !IsTaskRunning(mLoop))
        mLoop = StartTask(checkLoop());
}

void InternetChecker::OnDisable()
{
    // Disabling only the component leaves its tasks running: stop the loop here, or enabling it
    // again would start a second one beside it.
    StopTask(mLoop);
    mLoop = {};
    // The probe loop stops with this component; nobody may wait for its answer.
    answerFirstCheckWaiters(false);
}

void InternetChecker::OnDestroy()
{
    answerFirstCheckWaiters(false);
    seq.Kill();
    eng::SingleInstance<InternetChecker>::Release(instance, this);
}

bool InternetChecker::InternetAvailable() { return (instance == nullptr) || instance->internetAvailable; }

bool InternetChecker::FirstCheckDone() { return (instance == nullptr) || !instance->mFirstCheck; }

// Without an instance FirstCheckDone is true, so the caller is answered "online" at once and the
// code below can rely on the pointer. Waiters share one timeout: a caller joining 3 seconds into
// it waits only for what remains.
void InternetChecker::AwaitFirstCheck(std::function<void(bool online)> done)
{
    if (!done)
        return;
    if (FirstCheckDone()) {
        done(InternetAvailable());
        return;
    }
    instance->mFirstCheckWaiters.push_back(std::move(done));
    if (!instance->mFirstCheckTimeout || !instance->IsTaskRunning(instance->mFirstCheckTimeout))
        instance->mFirstCheckTimeout =
            instance->StartTask(instance->firstCheckTimeout(eng::PlatformSettings::Internet().timeoutSeconds));
}

// Giving up answers the waiters but leaves mFirstCheck and internetAvailable untouched, because
// only a finished probe sets them. A caller arriving after the timeout therefore queues again and
// starts a new one.
eng::Task InternetChecker::firstCheckTimeout(double seconds)
{
    co_await eng::WaitRealSeconds(static_cast<float>(seconds));
    if (mFirstCheck && !mFirstCheckWaiters.empty()) {
        eng::Log::Warning("[InternetChecker] no answer from the first probe within its timeout; counted as offline");
        answerFirstCheckWaiters(false);
    }
}

void InternetChecker::answerFirstCheckWaiters(bool online)
{
    // A waiter may wait again from its callback; it then waits for the next answer.
    std::vector<std::function<void(bool)>> waiters;
    // Swapping the list out first keeps the iteration valid when a callback adds a waiter, and
    // leaves nobody to be answered twice.
    waiters.swap(mFirstCheckWaiters);
    for (auto& done : waiters)
        done(online);
}

// Stopping the old loop first keeps a single loop running. If it was in its pause, the available
// event or banner due at the end of that pause is dropped, and the new probe's own pause decides
// instead.
void InternetChecker::CheckInternetConnectionImmediate()
{
    if (!instance)
        return;
    instance->StopTask(instance->mLoop);
    instance->mLoop = instance->StartTask(instance->checkLoop());
}

eng::Task InternetChecker::checkLoop()
{
    while (true) {
        auto request = eng::WebRequest::Head(echoServer, eng::PlatformSettings::Internet().timeoutSeconds);
        // The answer is taken in a later frame even when the worker has it at once (a refused
        // connection): otherwise whether the result reaches listeners inside the OnEnable that
        // started the loop, before its creator has wired them, would depend on thread timing.
        do
            co_await eng::NextFrame();
        while (!request->IsDone());
        // A reply carrying a protocol error counts as offline, just like no reply at all.
        const bool result = !request->IsNetworkError() && !request->IsProtocolError();
        const bool changed = result != internetAvailable;
        // Both fields are stored before the event is raised, so a listener that calls
        // InternetAvailable or FirstCheckDone sees this result.
        internetAvailable = result;
        mFirstCheck = false;
        OnInternetConnectionCheckedEvent.Invoke(result);
        request.reset();
        if (changed)
            updateControls();
        answerFirstCheckWaiters(result);

        // Real seconds: a paused game (time scale 0) still notices the network coming back.
        co_await eng::WaitRealSeconds(kProbeInterval);
        // The banner is requested only here, so it follows a failed probe by about 5 seconds.
        // While the network stays down each round asks again, and showAndHidePanel turns down the
        // requests that come too early.
        if (internetAvailable)
            OnInternetAvailableEvent.Invoke();
        else
            showAndHidePanel(LocalizationManager::GetLocaByKey("key_no_internet_panel"), false);
    }
}

// Runs only on a change of state, which is why the register functions must set a new button's
// state themselves. Destroyed buttons are skipped here and removed from the lists by the
// unregister functions.
void InternetChecker::updateControls()
{
    const bool online = internetAvailable;
    for (auto& b : btns)
        if (eng::Button* button = b.Get())
            button->interactable = online;
    for (auto& b : boosterbtns)
        if (BoosterBaseBtn* booster = b.Get())
            booster->EnableBtn(online);
}

void InternetChecker::RegisterButton(eng::Button* button)
{
    if (!instance || !button)
        return;
    auto& list = instance->btns;
    if (std::none_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == button; }))
        list.emplace_back(button);
    button->interactable = instance->internetAvailable;
}

void InternetChecker::UnregisterButton(eng::Button* button)
{
    if (!instance || !button)
        return;
    auto& list = instance->btns;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return !r.Get() || r.Get() == button; }),
               list.end());
    button->interactable = true;
}

// Unlike a plain button, a booster is left as it is when online, since it is only ever locked
// here, not enabled.
void InternetChecker::RegisterBoosterButton(BoosterBaseBtn* button)
{
    if (!instance || !button)
        return;
    auto& list = instance->boosterbtns;
    if (std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == button; }))
        return;
    list.emplace_back(button);
    if (!instance->internetAvailable)
        button->EnableBtn(false);
}

void InternetChecker::UnregisterBoosterButton(BoosterBaseBtn* button)
{
    if (!instance || !button)
        return;
    auto& list = instance->boosterbtns;
    const auto before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return !r.Get() || r.Get() == button; }),
               list.end());
    // Only a button this watcher locked gets its lock back.
    if (list.size() != before && !instance->internetAvailable)
        button->EnableBtn(true);
}

void InternetChecker::ShowWarningPanel(const std::string& warningText)
{
    if (instance)
        instance->showAndHidePanel(warningText, true);
}

bool InternetChecker::PanelVisible() const
{
    eng::RectTransform* rt = banner.Get();
    return rt != nullptr && rt->gameObject()->activeSelf();
}

// Text passed in is shown only while online; offline, the no-internet message replaces it.
void InternetChecker::showAndHidePanel(const std::string& text, bool ignoreLastTime)
{
    eng::RectTransform* rt = banner.Get();
    if (!rt || PanelVisible())
        return;
    // Measured once, before the first move. A later run starts with the banner parked at hidePos,
    // and measuring again would take that as the resting place. With a height of 60, hidePos lies
    // 120 above defpos.
    if (!mPositionsKnown) {
        defpos = rt->anchoredPosition();
        hidePos = defpos + eng::Vector2(0, 2 * rt->rect().height);
        mPositionsKnown = true;
    }
    if (eng::TextLabel* label = bannerText.Get())
        label->SetText(internetAvailable ? text : LocalizationManager::GetLocaByKey("key_no_internet_panel"));
    // The banner is inactive here, but if something else hid it mid-slide its old sequence could
    // still move it or switch it off.
    seq.Kill();
    const eng::DateTime now = eng::Clock::UtcNow();
    if (!ignoreLastTime && eng::DateTime::TotalSecondsBetween(mLastPanelShowTime, now) < kPanelMinInterval)
        return;
    mLastPanelShowTime = now;
    ++mPanelShowCount;
    rt->SetAnchoredPosition(hidePos);
    rt->gameObject()->SetActive(true);
    eng::Ref<eng::RectTransform> target(rt);
    auto get = [target] { return target ? target->anchoredPosition() : eng::Vector2{}; };
    auto set = [target](eng::Vector2 v) {
        if (target)
            target->SetAnchoredPosition(v);
    };
    // Slide in 0.5 s, stay 4 s, slide out 0.5 s: about 5 seconds in all, during which further
    // requests are ignored because the banner is active. The final callback deactivates it, which
    // lets the next request through.
    seq = eng::Sequence::Create();
    seq.SetLink(rt);
    seq.Append(eng::Tweens::To(get, set, defpos, kBannerMove).SetEase(eng::Ease::Linear));
    seq.AppendInterval(kBannerStay);
    seq.Append(eng::Tweens::To(get, set, hidePos, kBannerMove).SetEase(eng::Ease::Linear));
    seq.AppendCallback([target] {
        if (target)
            target->gameObject()->SetActive(false);
    });
}
