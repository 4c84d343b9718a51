#pragma once
// A content bundle: one zip file holding "scene.json" (an object template, see TemplateBuilder)
// and the PNG images it names. A bundle is opened from a file path or from bytes, its template is
// built on request (at once or on a later frame), and Unload(false) frees the zip while keeping
// the objects already taken out until the next Resources::UnloadUnusedAssets.
//
// Names of scene bundles come from data, so they are checked: the part after "crimescenes/" may
// only hold [a-z0-9_-]. Anything else is refused, logged and treated as a missing bundle.
#include "engine/resources/AssetBundleRequest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct zip zip_t;

namespace eng {

class GameObject;

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    static constexpr const char* ScenePrefix = "crimescenes/";
    static constexpr const char* SceneFile = "scene.json";

    // Bounds of what a bundle may make us read or allocate. A bundle file larger than
    // MaxBundleBytes is refused unread. An entry is read only when its declared size is at most
    // MaxEntryBytes and could really come out of this bundle: stored, no larger than the bundle
    // itself; compressed, no more than MaxExpansion times its bundle (the most deflate can
    // expand). Anything else costs that entry (logged), never an allocation of what it claims.
    static constexpr std::uint64_t MaxBundleBytes = 128ull * 1024 * 1024;
    static constexpr std::uint64_t MaxEntryBytes = 64ull * 1024 * 1024;
    static constexpr std::uint64_t MaxExpansion = 1032;
    // Whether an entry that declares `declaredSize` bytes (uncompressed) may be read from a bundle
    // of `bundleBytes`; why not, when it may not.
    static bool EntrySizeAllowed(std::uint64_t declaredSize, bool compressed, std::uint64_t bundleBytes,
                                 std::string* why = nullptr);

    // "crimescenes/<name>" with a non-empty <name> of [a-z0-9_-].
    static bool IsValidBundleName(std::string_view relativeName);
    // Accepts a path ending in a bundle name ("file://" prefix allowed); a path with
    // "crimescenes/" must be followed by a valid name, and no path may contain "..".
    static bool IsAcceptablePath(std::string_view path);

    // Null (logged, error filled) when refused, missing or not a readable bundle.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes, const std::string& name,
                                                       std::string* error = nullptr);
    // Bundles are always ready here (there is no download cache to warm up).
    static bool IsCacheReady() { return true; }

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    bool isLoaded() const { return mZip != nullptr; }

    // The template's root name is the asset's name.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view assetName) const;
    // Builds the template now (an inactive asset); null when there is no asset of that name.
    GameObject* LoadAsset(std::string_view assetName);
    // Same, completed on a later frame.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view assetName);

    std::vector<std::string> FileNames() const;
    std::optional<std::vector<uint8_t>> ReadFile(std::string_view entryName) const;
    // scene.json parsed for callers that want the data itself (const nlohmann::json*, opaque here).
    const void* SceneJson() const { return mScene.get(); }

    // Frees the zip. unloadAllLoadedObjects also destroys the assets built from it; otherwise they
    // stay until the next Resources::UnloadUnusedAssets.
    void Unload(bool unloadAllLoadedObjects);

    // Completes the asynchronous loads issued before this frame; called by the frame loop.
    static void CompletePendingLoads();
    static void ResetAll();

private:
    AssetBundle() = default;
    static std::shared_ptr<AssetBundle> Open(std::vector<uint8_t> bytes, const std::string& name, std::string* error);
    void Complete(AssetBundleRequest& request);

    std::string mName;
    std::vector<uint8_t> mBytes;
    zip_t* mZip = nullptr;
    std::shared_ptr<void> mScene;
    std::string mRootName;
    std::vector<Ref<GameObject>> mLoaded;
};

} // namespace eng
