#pragma once

#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <string>

namespace eng {
class AssetBundle;
class GameObject;
} // namespace eng

// Finds a content bundle by its relative name ("crimescenes/<scene>"), first in the bundles
// folder shipped with the game, then in the downloaded-content folder (or at the downloaded-content
// address, where the content is fetched from a web server), retrying the pair, and
// hands the scene template taken out of it to the caller. One loader serves one load.
class SourceLoader : public std::enable_shared_from_this<SourceLoader>
{
public:
    using BundleCallback = std::function<void(std::shared_ptr<eng::AssetBundle>)>;
    using AssetCallback = std::function<void(eng::GameObject*)>;

    int repeatTryCnt = 3;
    // Pause between two failed passes, seconds.
    static constexpr float RetryPause = 0.2f;

    // Starts the whole load on the shared task runner; callback exactly once, with the template
    // object (an inactive asset) or with none.
    static void LoadAssetBundle(const std::string& url, const std::string& assetName, bool onErrorRepeatLoad,
                                AssetCallback callback);

    // The search with retries; callback exactly once, with the bundle or none.
    eng::Task LoadBundleEnumerator(std::string bundleURL, bool onErrorRepeatLoad, BundleCallback callback);

private:
    eng::Task Load(std::string url, std::string assetName, bool onErrorRepeatLoad, AssetCallback callback);
    // One attempt at one full path.
    eng::Task LoadBundle(std::string bundlePath, BundleCallback callback);
    // Takes the asset out of a loaded bundle and unloads the bundle.
    eng::Task LoadAsset(std::shared_ptr<eng::AssetBundle> bundle, std::string path, std::string assetName,
                        AssetCallback callback);
};
