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
    // The template object or none; with none, `unreachable` tells a bundle that could not be fetched
    // because the network is gone (worth a retry once it is back) from one that is missing or damaged.
    using ResultCallback = std::function<void(eng::GameObject* asset, bool unreachable)>;

    int repeatTryCnt = 3;
    // Pause between two failed passes, seconds.
    static constexpr float RetryPause = 0.2f;

    // Starts the whole load on the shared task runner; callback exactly once, with the template
    // object (an inactive asset) or with none.
    static void LoadAssetBundle(const std::string& url, const std::string& assetName, bool onErrorRepeatLoad,
                                AssetCallback callback);
    static void LoadAssetBundle(const std::string& url, const std::string& assetName, bool onErrorRepeatLoad,
                                ResultCallback callback);

    // The search with retries; callback exactly once, with the bundle or none.
    eng::Task LoadBundleEnumerator(std::string bundleURL, bool onErrorRepeatLoad, BundleCallback callback);

private:
    eng::Task Load(std::string url, std::string assetName, bool onErrorRepeatLoad, ResultCallback callback);
    // One attempt at one full path.
    eng::Task LoadBundle(std::string bundlePath, BundleCallback callback);
    // Takes the asset out of a loaded bundle and unloads the bundle.
    eng::Task LoadAsset(std::shared_ptr<eng::AssetBundle> bundle, std::string path, std::string assetName,
                        AssetCallback callback);

    // Downloads of this load that never reached a server, and answers that came back (an error status
    // or a bundle that would not open): only a load with the first and none of the second is unreachable.
    int mUnreachableTries = 0;
    int mAnsweredTries = 0;
};
