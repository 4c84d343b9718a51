/*
 * Follows a run through level, coin, life and hint events and through each frame, and ends the
 * process at the first broken rule. The level callbacks keep the open flag, the counts and the
 * coin baseline that the check of a saved win reads later. A detached thread watches the frame
 * counter, since a stuck main loop could not report itself. Both ways out flush stdout first,
 * because _Exit need not flush open streams and runs no destructors.
 */
#include "dev/soak/SoakWatch.h"
#include "dev/FinishResultName.h"

#include "core/GlobalGameData.h"
#include "core/MainController.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

using namespace eng;

namespace {

// The watchdog thread outlives no one: it is detached and reads only these.
std::atomic<long long> s_frame{0};
// Set by the first Start and not cleared, so one watchdog serves the process however often the
// component is made.
std::atomic<bool> s_watchdogStarted{false};

void Watchdog()
{
    using Clock = std::chrono::steady_clock;
    long long seenFrame = s_frame.load();
    Clock::time_point seenAt = Clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long long frame = s_frame.load(std::memory_order_relaxed);
        const Clock::time_point now = Clock::now();
        // The timing restarts when a new number is noticed, not when the frame began, so with
        // polls every 200 ms a stuck frame is reported up to about 0.4 s past the budget.
        if (frame != seenFrame) {
            seenFrame = frame;
            seenAt = now;
        } else if (frame >= 0 && std::chrono::duration<double>(now - seenAt).count() > SoakWatch::FrameBudgetSeconds) {
            std::printf("soak: FAIL frame %lld has taken over %.0f s (frame budget)\n", frame, SoakWatch::FrameBudgetSeconds);
            std::fflush(stdout);
            std::_Exit(3);
        }
    }
}

} // namespace

SoakWatch* SoakWatch::Attach()
{
    GameObject* go = GameObject::Create("SoakWatch");
    Object::DontDestroyOnLoad(go);
    return go->AddComponent<SoakWatch>();
}

long SoakWatch::PeakRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // In a line such as VmHWM: 51200 kB the first six characters are the name; the stream
            // skips the blanks after it and stops at the unit, giving 51200.
            std::istringstream in(line.substr(6));
            long kb = 0;
            in >> kb;
            return kb;
        }
    }
    return 0;
}

void SoakWatch::Start()
{
    MainController::OnLevelStartedEvent.Add(this, [this] { onLevelStarted(); });
    MainController::OnLevelFinishedEvent.Add(this, [this](FinishResults r) { onLevelFinished(r); });
    // Only drops count as spending: 100 to 70 adds 30, and a later rise to 120 adds nothing.
    GlobalGameData::OnCoinsCountChangedEvent.Add(this, [this](int coins) {
        if (coins < mLastCoins)
            mCoinsSpentInLevel += mLastCoins - coins;
        mLastCoins = coins;
        checkCounters("coins changed");
    });
    GlobalGameData::OnLifeCountChangedEvent.Add(this, [this](int) { checkCounters("lives changed"); });
    GlobalGameData::OnBoosterHintCountChangedEvent.Add(this, [this](int) { checkCounters("hints changed"); });
    mLastProgressAt = Time::time();
    if (!s_watchdogStarted.exchange(true))
        std::thread(Watchdog).detach();
}

void SoakWatch::OnDestroy()
{
    // The handlers capture this, so they must go before the object does; the pointer that keyed
    // Add also removes them.
    MainController::OnLevelStartedEvent.Remove(this);
    MainController::OnLevelFinishedEvent.Remove(this);
    GlobalGameData::OnCoinsCountChangedEvent.Remove(this);
    GlobalGameData::OnLifeCountChangedEvent.Remove(this);
    GlobalGameData::OnBoosterHintCountChangedEvent.Remove(this);
}

void SoakWatch::OnApplicationQuit()
{
    s_frame = -1; // the last frames and the shutdown are not timed
    std::printf("soak: done started=%d finished=%d open=%d rss_peak_kb=%ld first_level_peak_kb=%ld\n", mStarted,
                mFinished, mLevelOpen ? 1 : 0, PeakRssKb(), mFirstLevelPeakKb);
    std::fflush(stdout);
}

void SoakWatch::Update()
{
    // Negative marks the shutdown; counting on from -1 would reach 0 and start the timing again.
    if (s_frame.load(std::memory_order_relaxed) >= 0)
        s_frame.fetch_add(1, std::memory_order_relaxed);
    checkCounters("frame");
    // Both a start and a result reset this time, so a level that hangs and a next level that does
    // not come are both caught.
    if (Time::time() - mLastProgressAt > LevelStallSeconds)
        fail(std::string("no level ") + (mLevelOpen ? "result" : "start") + " for " +
             std::to_string(static_cast<int>(LevelStallSeconds)) + " game seconds");
}

void SoakWatch::onLevelStarted()
{
    if (mLevelOpen)
        fail("level " + std::to_string(GlobalGameData::Level()) + " started again before its result");
    mLevelOpen = true;
    ++mStarted;
    // Both values start from the current coins and the spending from zero, so what was spent
    // between levels does not lower the amount expected after a win.
    mCoinsAtLevelStart = mLastCoins = GlobalGameData::CoinsCount();
    mCoinsSpentInLevel = 0;
    mLastProgressAt = Time::time();
}

void SoakWatch::onLevelFinished(FinishResults result)
{
    if (!mLevelOpen)
        fail(std::string("a result (") + FinishResultName(result) + ") without a level started");
    mLevelOpen = false;
    ++mFinished;
    mLastProgressAt = Time::time();
    checkCounters("level result");
    if (result == FinishResults::Success)
        checkWinOnDisk();
    const long peak = PeakRssKb();
    if (mFinished == 1)
        mFirstLevelPeakKb = peak;
    std::printf("soak: level=%d result=%s started=%d finished=%d coins=%d lives=%d/%d hints=%d rss_peak_kb=%ld "
                "first_level_peak_kb=%ld\n",
                GlobalGameData::Level(), FinishResultName(result), mStarted, mFinished, GlobalGameData::CoinsCount(),
                GlobalGameData::LifeCount(), GlobalGameData::LifeCountMax(), GlobalGameData::BoosterHintCount(), peak,
                mFirstLevelPeakKb);
    std::fflush(stdout);
    // A first peak of 0 means it could not be read, and the check is off. With 200000 kB after the
    // first level, the peak may grow to about 240000 kB.
    if (mFirstLevelPeakKb > 0 && static_cast<double>(peak) > PeakRssGrowthLimit * static_cast<double>(mFirstLevelPeakKb))
        fail("peak RSS " + std::to_string(peak) + " kB is over " + std::to_string(PeakRssGrowthLimit) +
             " x the first level's " + std::to_string(mFirstLevelPeakKb) + " kB");
}

void SoakWatch::checkCounters(const char* when)
{
    if (!GlobalGameData::Inited())
        return; // nothing loaded yet
    const int coins = GlobalGameData::CoinsCount();
    const int lives = GlobalGameData::LifeCount();
    const int cap = GlobalGameData::LifeCountMax();
    const int hints = GlobalGameData::BoosterHintCount();
    if (coins < 0 || lives < 0 || lives > cap || hints < 0)
        fail(std::string("counters out of range (") + when + "): coins=" + std::to_string(coins) +
             " lives=" + std::to_string(lives) + "/" + std::to_string(cap) + " hints=" + std::to_string(hints));
}

// By the time a win is reported the file holds it: the next level, no level in progress, and the
// won level's coins (whatever was spent during the level aside).
void SoakWatch::checkWinOnDisk()
{
    std::string error;
    const std::optional<std::string> text = BoundedFile::ReadText(PlayerPrefs::FilePath(), PlayerPrefs::MaxFileBytes, &error);
    if (!text)
        fail("a won level is reported but the preferences file cannot be read: " + error);
    // Parsed without exceptions: broken text gives a discarded value, which is not an object, so
    // each lookup below yields -1 and the win fails as a mismatch.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    auto saved = [&](const char* key) -> long long {
        // A number sits under values, then its key, then i. Each step is tested before it is read,
        // because operator[] on a const json must not be given a missing key.
        const nlohmann::json* v = doc.is_object() && doc.contains("values") ? &doc["values"] : nullptr;
        if (!v || !v->is_object() || !v->contains(key) || !(*v)[key].is_object() || !(*v)[key].contains("i"))
            return -1;
        return (*v)[key]["i"].is_number_integer() ? (*v)[key]["i"].get<long long>() : -1;
    };
    const long long level = saved("qiullmoss_seekcozy_level");
    const long long state = saved("qiullmoss_seekcozy_game_state");
    const long long coins = saved("savedata_coins_counter");
    // With 500 coins at the start, a reward of 20 and 30 spent, at least 490 must be saved. More
    // passes too, as other gains are not tracked.
    const long long least = static_cast<long long>(mCoinsAtLevelStart) + GlobalGameData::RewardCoinsForLevel() - mCoinsSpentInLevel;
    // The level in memory is still the won one here, so the file must be exactly one ahead of it.
    if (level != GlobalGameData::Level() + 1 || state != static_cast<int>(GameStates::Other) || coins < least)
        fail("level " + std::to_string(GlobalGameData::Level()) + " is reported won but the file holds level "
             + std::to_string(level) + ", state " + std::to_string(state) + ", coins " + std::to_string(coins)
             + " (at least " + std::to_string(least) + " expected)");
}

// Does not return, and callers rely on that: checkWinOnDisk reads the text right after the test
// for a failed read.
void SoakWatch::fail(const std::string& what)
{
    Log::Error("[SoakWatch] " + what);
    std::printf("soak: FAIL %s\n", what.c_str());
    std::fflush(stdout);
    std::_Exit(3);
}
