#pragma once

#include "engine/objects/Component.h"

#include <functional>
#include <map>
#include <string>

class BaseScreen;

// Asks for a screenshot of every screen of the main scene once it has fully opened (and of the
// level a few seconds into play, of the local network's ads and of the no-internet strip once
// they are fully in), for --screenshot-dir.
class ScreenshotWatcher : public eng::Component
{
public:
    std::function<void(const std::string& name)> requestScreenshot;
    int maxShotsPerScreen = 3;

    static ScreenshotWatcher* Attach(std::function<void(const std::string& name)> request);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void collect();
    void watch(const char* name, BaseScreen* screen);
    // maxShots 0: maxShotsPerScreen.
    void shoot(const std::string& name, int maxShots = 0);
    void watchOverlays();

    std::map<std::string, int> mCounts;
    std::map<BaseScreen*, std::string> mWatched;
    bool mCollected = false;
    int mMenuLiveFrames = 0;
    bool mFinishShot = false;
    bool mFinishV2Shot = false;
    bool mStarsShot = false;
    int mTutorialFrames = 0;
    bool mShopShot = false;
    float mPlaySince = -1.0f;
    bool mLevelShot = false;
    double mBannerSince = -1.0;
    bool mBannerShot = false;
    std::string mSdkWindow;
    double mSdkWindowSince = -1.0;
    std::string mSdkWindowShot;
};
