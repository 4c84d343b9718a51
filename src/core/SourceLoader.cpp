/*
 * Fetches a scene template out of an asset bundle. The static entry starts a loader on the task
 * runner; Load searches through LoadBundleEnumerator, which tries the shipped folder and then the
 * downloaded content on each pass, and LoadAsset takes the object out and unloads the bundle.
 * Failures travel as null pointers, and the two try counters filled by LoadBundle let Load tell a
 * lost network from missing content.
 */
#include "core/SourceLoader.h"

#include "core/FileUtils.h"
#include "tools/TaskRunner.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/resources/AssetBundle.h"
#include "engine/tasks/NextFrame.h"
#include "engine/net/WebRequest.h"

#include <filesystem>
#include <system_error>

namespace {

// Matches at position 0 and is case-sensitive; everything else is treated as a local path.
bool IsWebAddress(const std::string& path)
{
    return path.rfind("http://", 0) == 0 || path.rfind("https://", 0) == 0;
}

// "<temp>/seekcozy-downloads/crimescenes/<name>" for an address ending in "crimescenes/<name>".
std::string ScratchFileFor(const std::string& url)
{
    // Searches from the end, so an earlier folder of the same name does not cut the address too
    // soon.
    const size_t at = url.rfind(eng::AssetBundle::ScenePrefix);
    // An empty result means no scratch place could be worked out; LoadBundle then refuses the
    // address.
    if (at == std::string::npos)
        return {};
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec) / "seekcozy-downloads" / "crimescenes";
    if (ec)
        return {};
    std::filesystem::create_directories(dir, ec);
    return (dir / url.substr(at + std::string_view(eng::AssetBundle::ScenePrefix).size())).string();
}

} // namespace

#include <exception>
#include <utility>

void SourceLoader::LoadAssetBundle(const std::string& url, const std::string& assetName, bool onErrorRepeatLoad,
                                   AssetCallback callback)
{
    // The explicit ResultCallback selects the other overload, so the call does not come back to
    // this one. The network flag is dropped for callers that don't ask for it.
    LoadAssetBundle(url, assetName, onErrorRepeatLoad,
                    ResultCallback([callback = std::move(callback)](eng::GameObject* asset, bool) {
                        if (callback)
                            callback(asset);
                    }));
}

void SourceLoader::LoadAssetBundle(const std::string& url, const std::string& assetName, bool onErrorRepeatLoad,
                                   ResultCallback callback)
{
    auto loader = std::make_shared<SourceLoader>();
    // Exactly once, also when a fault ends the load half-way: then with none.
    auto pending = std::make_shared<ResultCallback>(std::move(callback));
    // Both the load and the fault handler hold this function, and they share one pending callback.
    // It is emptied before being called, so a second call, even from inside the first, finds
    // nothing.
    ResultCallback once = [pending](eng::GameObject* asset, bool unreachable) {
        ResultCallback call = std::exchange(*pending, nullptr);
        if (call)
            call(asset, unreachable);
    };
    // If a fault ends the load after the result was delivered, the handler's call does nothing;
    // otherwise it reports a failure not blamed on the network.
    TaskRunner::Run(loader->Load(url, assetName, onErrorRepeatLoad, once), [url, once](std::exception_ptr) {
        eng::Log::Error("Error loading asset bundle: " + url + " (the load failed)");
        once(nullptr, false);
    });
}

// The strings are taken by value because the coroutine goes on after its caller has returned.
eng::Task SourceLoader::Load(std::string url, std::string assetName, bool onErrorRepeatLoad, ResultCallback callback)
{
    // The static entry drops its own pointer on returning, so this one keeps the loader and its
    // counters alive across the waits.
    const auto keepAlive = shared_from_this();
    std::shared_ptr<eng::AssetBundle> bundle;
    bool searched = false;
    co_await LoadBundleEnumerator(url, onErrorRepeatLoad, [&bundle, &searched](std::shared_ptr<eng::AssetBundle> found) {
        bundle = std::move(found);
        searched = true;
    });
    if (!searched || !bundle) {
        // Three failed connections give 3 and 0, so unreachable; if one of the three got an error
        // status, it is 2 and 1 and the content counts as missing. Local files touch neither
        // counter.
        const bool unreachable = mUnreachableTries > 0 && mAnsweredTries == 0;
        eng::Log::Error("Error loading asset bundle: " + url + (unreachable ? " (no network)" : ""));
        if (callback)
            callback(nullptr, unreachable);
        co_return;
    }
    eng::Log::Info("[bundle loaded] " + url);
    bundle->SetName(url);
    // Named first: a lambda made inside the co_await expression is freed twice by gcc 12.
    AssetCallback delivered = [callback](eng::GameObject* asset) {
        if (callback)
            callback(asset, false);
    };
    co_await LoadAsset(bundle, url, assetName, std::move(delivered));
}

eng::Task SourceLoader::LoadBundleEnumerator(std::string bundleURL, bool onErrorRepeatLoad, BundleCallback callback)
{
    // Each pass tries two places, so three passes mean up to six attempts; without repeating there
    // is one pass.
    int attempts = onErrorRepeatLoad ? repeatTryCnt : 1;
    while (attempts > 0) {
        bool success = false;
        const std::string localPath = FileUtils::GetLocalPathBundles() + bundleURL;
        std::shared_ptr<eng::AssetBundle> bundle;
        co_await LoadBundle(localPath, [&bundle](std::shared_ptr<eng::AssetBundle> b) { bundle = std::move(b); });
        if (bundle) {
            success = true;
            if (callback)
                callback(bundle);
            eng::Log::Info("[Bundle loaded streamingAssets:]" + localPath);
        } else {
            eng::Log::Info("[Bundle not loaded streamingAssets:]" + localPath);
            // The second place is tried only when the first gave no bundle, so shipped content
            // wins over a downloaded copy.
            const std::string dlcPath = FileUtils::GetDLCPathBundles() + bundleURL;
            co_await LoadBundle(dlcPath, [&bundle](std::shared_ptr<eng::AssetBundle> b) { bundle = std::move(b); });
            if (bundle) {
                success = true;
                if (callback)
                    callback(bundle);
                eng::Log::Info("[Bundle loaded dlc:]" + dlcPath);
            }
        }
        // The number includes the current pass: the first of three prints 3.
        eng::Log::Info("!!![LoadBundleResult]" + bundleURL + " : success:" + (success ? "True" : "False") +
                       "; tries left:" + std::to_string(attempts));
        if (success)
            co_return;
        // The pause also follows the last failed pass, so three failures add about 0.6 seconds
        // before the empty answer.
        co_await eng::WaitRealSeconds(RetryPause);
        --attempts;
    }
    if (callback)
        callback(nullptr);
}

eng::Task SourceLoader::LoadBundle(std::string bundlePath, BundleCallback callback)
{
    // Opening waits for the bundle cache to be ready, for local paths as well as addresses.
    if (!eng::AssetBundle::IsCacheReady())
        co_await eng::WaitUntil([] { return eng::AssetBundle::IsCacheReady(); });
    std::string error;
    std::shared_ptr<eng::AssetBundle> bundle;
    if (IsWebAddress(bundlePath)) {
        // Downloaded content served from an address (the browser build): fetched into a scratch file
        // first, opened from there, and the scratch file dropped; the bundle keeps its bytes.
        const std::string scratch = ScratchFileFor(bundlePath);
        // Refused before any request is made, so neither counter moves and the failure is not
        // taken for a lost network.
        if (!eng::AssetBundle::IsAcceptablePath(bundlePath) || scratch.empty()) {
            error = "refused bundle address";
        } else {
            const auto request = eng::WebRequest::GetToFile(bundlePath, scratch);
            while (!request->IsDone())
                co_await eng::NextFrame();
            if (request->Succeeded()) {
                bundle = eng::AssetBundle::LoadFromFile(scratch, &error);
                // The server did answer, so this counts even if the file then fails to open as a
                // bundle.
                ++mAnsweredTries;
            } else {
                error = eng::Format("download failed ({0}): {1}", request->ResponseCode(), request->Error());
                // The conditional picks which counter to raise: no connection on one side, an
                // error reply on the other.
                ++(request->IsNetworkError() ? mUnreachableTries : mAnsweredTries);
            }
            std::error_code ec;
            // Runs after success and failure alike; the error code form keeps a file that isn't
            // there from throwing.
            std::filesystem::remove(scratch, ec);
        }
    } else {
        // A local folder: the bundle file is opened directly; a refused name counts as missing.
        bundle = eng::AssetBundle::LoadFromFile(bundlePath, &error);
    }
    if (!bundle) {
        eng::Log::Warning(eng::Format("bundle sourceURL = {0}; error = {1}", bundlePath, error));
        if (callback)
            callback(nullptr);
        co_return;
    }
    if (callback)
        callback(std::move(bundle));
}

eng::Task SourceLoader::LoadAsset(std::shared_ptr<eng::AssetBundle> bundle, std::string path, std::string assetName,
                                  AssetCallback callback)
{
    // The request can be null, so the wait and the read below both check it; a null one ends as no
    // asset.
    const std::shared_ptr<eng::AssetBundleRequest> request = bundle->LoadAssetAsync(assetName);
    while (request && !request->isDone())
        co_await eng::NextFrame();
    eng::GameObject* asset = request ? request->asset() : nullptr;
    // A scene with a picture that cannot be shown would hide objects nobody can find: it is not
    // played, and the level falls back as for a missing bundle.
    if (asset && request->damagedPictures() > 0) {
        eng::Log::Error(eng::Format("[SourceLoader] {0}: {1} damaged pictures, the scene is not played", path,
                                    request->damagedPictures()));
        // Destroyed here because the caller gets null and would have no way to release it.
        eng::Object::DestroyImmediate(asset);
        asset = nullptr;
    }
    if (asset)
        asset->SetName(path);
    // The zip goes; the template stays until the next release of unused assets.
    bundle->Unload(false);
    // Reached with or without an asset, so Load's caller gets its answer in both cases, after the
    // bundle is unloaded.
    if (callback)
        callback(asset);
}
