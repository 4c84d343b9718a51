#pragma once

#include "core/FinishResults.h"

#include "engine/objects/Component.h"

#include <string>

// The invariants of a soak run, checked all along (among them: a win reported is on disk with its
// coins). A broken one is printed as
//   soak: FAIL <what>
// and ends the process with exit code 3, so the driver sees it at once. After every level:
//   soak: level=<n> result=<r> started=<s> finished=<f> coins=<c> lives=<l>/<cap> hints=<h> rss_peak_kb=<k> first_level_peak_kb=<k0>
// A watchdog thread ends the process the same way when one frame takes longer than the frame budget.
class SoakWatch : public eng::Component
{
public:
    static SoakWatch* Attach();

    static constexpr double FrameBudgetSeconds = 10.0;  // real seconds; a headless frame takes well under 1 ms
    static constexpr float LevelStallSeconds = 3600.0f;  // game seconds without a level result or a level start
    static constexpr double PeakRssGrowthLimit = 1.2;   // peak RSS over the first level's

    // The process's peak resident set so far, in kB (0 where the system does not say).
    static long PeakRssKb();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void onLevelStarted();
    void onLevelFinished(FinishResults result);
    void checkCounters(const char* when);
    void checkWinOnDisk();
    [[noreturn]] void fail(const std::string& what);

    int mStarted = 0;
    int mFinished = 0;
    bool mLevelOpen = false;
    float mLastProgressAt = 0.0f;
    long mFirstLevelPeakKb = 0;
    int mCoinsAtLevelStart = 0;
    int mLastCoins = 0;
    long long mCoinsSpentInLevel = 0;
};
