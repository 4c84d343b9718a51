/*
 * Drives random trouble into a running game from a component that survives scene loads. Each
 * update first gives back a focus that is due, then, once the next fault time has passed, draws a
 * new time and injects one fault. Every random choice comes from the one seeded generator, so an
 * added or removed draw shifts the later choices for that seed.
 */
#include "dev/soak/FaultInjector.h"

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"
#include "engine/objects/GameObject.h"
#include "engine/sdk/PlatformSettings.h"

#include <array>
#include <string>

using namespace eng;

namespace {

struct Shape {
    int width, height;
};
// Upright phones from 4:3 to 19.5:9, small and large.
constexpr std::array<Shape, 5> kPhoneShapes{{{1080, 1440}, {1080, 1920}, {1080, 2160}, {1080, 2340}, {720, 1560}}};

constexpr std::array<double, 3> kRates{0.0, 0.3, 1.0};

} // namespace

FaultInjector* FaultInjector::Attach(HeadlessPlatform* platform, std::uint32_t seed)
{
    GameObject* go = GameObject::Create("FaultInjector");
    Object::DontDestroyOnLoad(go);
    // Inactive while it is put together, so the component's callbacks cannot run before the
    // platform and the seed are in place.
    go->SetActive(false);
    auto* injector = go->AddComponent<FaultInjector>();
    injector->mPlatform = platform;
    injector->mRng.seed(seed);
    go->SetActive(true);
    return injector;
}

double FaultInjector::uniform(double a, double b)
{
    return std::uniform_real_distribution<double>(a, b)(mRng);
}

void FaultInjector::Start()
{
    mNextFaultAt = Time::realtimeSinceStartupAsDouble() + uniform(1.0, 10.0);
}

void FaultInjector::Update()
{
    const double now = Time::realtimeSinceStartupAsDouble();
    // A negative time means no focus loss is pending. This stands ahead of the fault timer's early
    // return, so a loss of 0.02 s ends on time even when the next fault is 20 s away.
    if (mFocusBackAt >= 0.0 && now >= mFocusBackAt) {
        mFocusBackAt = -1.0;
        Log::Info("[FaultInjector] focus regained");
        Application::SetFocused(true);
    }
    if (now < mNextFaultAt)
        return;
    mNextFaultAt = now + uniform(1.0, 20.0);
    injectOne();
}

void FaultInjector::injectOne()
{
    ++faultsInjected;
    // Both ends are included, which gives eleven equal chances: 0 to 2 ads, 3 to 5 network, 6 and
    // 7 focus, 8 and 9 window size, 10 store. The counter has already gone up, so a focus draw
    // that is skipped still counts.
    const int kind = std::uniform_int_distribution<int>(0, 10)(mRng);
    if (kind == 10) {
        shakeStore();
    } else if (kind <= 2) {
        shakeAds();
    } else if (kind <= 5) {
        const bool offline = !PlatformSettings::Offline();
        Log::Info(std::string("[FaultInjector] network ") + (offline ? "down" : "up"));
        PlatformSettings::SetOffline(offline);
    } else if (kind <= 7) {
        // One loss at a time: a second would overwrite the return time of the first.
        if (mFocusBackAt >= 0.0 || !Application::isFocused())
            return;
        // From a glance at a notification to a long stay in another app.
        mFocusBackAt = Time::realtimeSinceStartupAsDouble() + (kind == 6 ? uniform(0.02, 2.0) : uniform(2.0, 120.0));
        Log::Info("[FaultInjector] focus lost");
        Input::FeedCancelAll();
        Application::SetFocused(false);
    } else if (mPlatform) {
        const Shape shape = kPhoneShapes[std::uniform_int_distribution<size_t>(0, kPhoneShapes.size() - 1)(mRng)];
        Log::Info("[FaultInjector] window " + std::to_string(shape.width) + "x" + std::to_string(shape.height));
        mPlatform->Resize(shape.width, shape.height);
    }
}

void FaultInjector::shakeAds()
{
    // Through the settings' overrides, as the command line would set them, so they stay what they are
    // whatever else is set later.
    auto pick = [this] { return kRates[std::uniform_int_distribution<size_t>(0, kRates.size() - 1)(mRng)]; };
    std::string summary;
    for (const char* unit : {"rewarded", "interstitial", "banner"}) {
        // pick gives 0, 0.3 or 1, so the fill is 1, 0.7 or 0; the summary cuts 0.700000 to 0.7.
        const double fill = 1.0 - pick(); // 0: no fill at all
        const double loadFail = pick(), showFail = pick();
        const std::string base = std::string("ads.") + unit + ".";
        PlatformSettings::ApplyOverride(base + "fill_rate", std::to_string(fill));
        PlatformSettings::ApplyOverride(base + "load_failure_rate", std::to_string(loadFail));
        PlatformSettings::ApplyOverride(base + "show_failure_rate", std::to_string(showFail));
        summary += std::string(" ") + unit + " fill " + std::to_string(fill).substr(0, 3) + " load-fail " +
                   std::to_string(loadFail).substr(0, 3) + " show-fail " + std::to_string(showFail).substr(0, 3);
    }
    Log::Info("[FaultInjector] ads:" + summary);
}

void FaultInjector::shakeStore()
{
    // Payments declined or failing for the network now and then; the bot's own Cancel covers cancellations.
    const int kind = std::uniform_int_distribution<int>(0, 2)(mRng);
    // Both are written each time, so a draw of 0 clears an earlier fault and the two do not end up
    // on together.
    PlatformSettings::ApplyOverride("store.decline", kind == 1 ? "true" : "false");
    PlatformSettings::ApplyOverride("store.network_error", kind == 2 ? "true" : "false");
    Log::Info(std::string("[FaultInjector] store: ") + (kind == 0 ? "payments go through" : kind == 1 ? "payments declined" : "payments fail for the network"));
}
