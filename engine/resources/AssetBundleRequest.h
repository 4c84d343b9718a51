#pragma once
// An asynchronous asset load from a bundle; done on a later frame (the frame loop completes it).
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

#include <string>
#include <vector>

namespace eng {

class AssetBundleRequest {
public:
    bool isDone() const { return mDone; }
    float progress() const { return mDone ? 1.0f : 0.0f; }
    // The first loaded asset (the template root), null when none was found or it failed.
    GameObject* asset() const { return mAssets.empty() ? nullptr : mAssets.front().Get(); }
    std::vector<GameObject*> allAssets() const;
    const std::string& assetName() const { return mAssetName; }
    // Pictures the asset names that were in the bundle but could not be read or decoded; each
    // costs its own texture only, and the caller decides whether the asset is still of use.
    int damagedPictures() const { return mDamagedPictures; }

private:
    friend class AssetBundle;
    std::string mAssetName;
    std::vector<Ref<GameObject>> mAssets;
    int mIssuedFrame = 0;
    int mDamagedPictures = 0;
    bool mDone = false;
};

} // namespace eng
