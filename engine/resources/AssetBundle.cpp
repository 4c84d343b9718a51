/*
 * Opens zip bundles held in memory, reads their entries within size limits and builds the scene
 * template into objects. Both loaders check the name and meet in Open, which leaves a bundle with
 * an open zip and a parsed scene, or returns null. LoadAsset runs Complete at once, while
 * LoadAssetAsync queues a request that CompletePendingLoads finishes on a later frame. The zip
 * reads straight from the bundle's own bytes, so those must stay in place until the zip is
 * discarded.
 */
#include "engine/resources/AssetBundle.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/objects/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TemplateBuilder.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <algorithm>

namespace eng {
namespace {

using Json = nlohmann::json;

// Shares ownership of both sides, so a bundle its caller has dropped still lives until the load is
// done.
struct Pending {
    std::shared_ptr<AssetBundle> bundle;
    std::shared_ptr<AssetBundleRequest> request;
};

std::vector<Pending> s_pending;
const bool s_registered = StaticState::Register([] { AssetBundle::ResetAll(); }, -95);

bool IsNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; }

bool IsValidTail(std::string_view name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!IsNameChar(c))
            return false;
    return true;
}

// For refusals and damage: logs in any case, and fills the error only if the caller asked for it.
void Fail(std::string* error, const std::string& message)
{
    Log::Error("[AssetBundle] " + message);
    if (error)
        *error = message;
}

} // namespace

std::vector<GameObject*> AssetBundleRequest::allAssets() const
{
    std::vector<GameObject*> out;
    // A reference may have gone null since the load, so the result can be shorter than what was
    // loaded.
    for (const auto& a : mAssets)
        if (GameObject* go = a.Get())
            out.push_back(go);
    return out;
}

bool AssetBundle::IsValidBundleName(std::string_view relativeName)
{
    const std::string_view prefix = ScenePrefix;
    // The prefix test must come first: substr throws when its start lies past the end, as it would
    // for a shorter name.
    return relativeName.substr(0, prefix.size()) == prefix && IsValidTail(relativeName.substr(prefix.size()));
}

bool AssetBundle::IsAcceptablePath(std::string_view path)
{
    if (path.substr(0, 7) == "file://")
        path.remove_prefix(7);
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return false;
    // No ".." component anywhere.
    size_t start = 0;
    // Whole components are compared, so "a..b" passes while "a/.." is refused. The last component
    // has no slash after it and ends the loop.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..")
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    // What follows the last prefix must be a plain name to the very end: "crimescenes/a1" passes,
    // "crimescenes/a/b" and "crimescenes/a.zip" do not, as neither slash nor dot is a name
    // character. Paths without the prefix are not held to this.
    const size_t at = path.rfind(ScenePrefix);
    if (at != std::string_view::npos)
        return IsValidTail(path.substr(at + std::string_view(ScenePrefix).size()));
    return true;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string* error)
{
    if (!IsAcceptablePath(path)) {
        Fail(error, "refused bundle path (only [a-z0-9_-] after \"crimescenes/\", no \"..\"): " + path);
        return nullptr;
    }
    std::string file = path.substr(0, 7) == "file://" ? path.substr(7) : path;
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = BoundedFile::ReadBytes(file, MaxBundleBytes, &why);
    if (!bytes) {
        if (error)
            *error = why.rfind("not found", 0) == 0 ? "bundle not found: " + file : why;
        return nullptr; // a missing bundle is a normal probe result; the caller logs it
    }
    return Open(std::move(*bytes), file, error);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes, const std::string& name, std::string* error)
{
    if (!IsAcceptablePath(name)) {
        Fail(error, "refused bundle name (only [a-z0-9_-] after \"crimescenes/\", no \"..\"): " + name);
        return nullptr;
    }
    return Open(std::move(bytes), name, error);
}

bool AssetBundle::EntrySizeAllowed(std::uint64_t declaredSize, bool compressed, std::uint64_t bundleBytes, std::string* why)
{
    // For a bundle of 1000 bytes a stored entry may declare up to 1000 and a compressed one up to
    // 1032000. Within MaxBundleBytes the product stays far below the 64-bit range.
    const std::uint64_t possible = compressed ? bundleBytes * MaxExpansion : bundleBytes;
    if (declaredSize > MaxEntryBytes) {
        if (why)
            *why = "declares " + std::to_string(declaredSize) + " bytes, above the limit of " + std::to_string(MaxEntryBytes);
        return false;
    }
    if (declaredSize > possible) {
        if (why)
            *why = "declares " + std::to_string(declaredSize) + " bytes, more than a bundle of " +
                   std::to_string(bundleBytes) + " bytes can hold";
        return false;
    }
    return true;
}

std::shared_ptr<AssetBundle> AssetBundle::Open(std::vector<uint8_t> bytes, const std::string& name, std::string* error)
{
    // Bytes handed to LoadFromMemory have not met this limit before; those from a file have.
    if (bytes.size() > MaxBundleBytes) {
        Fail(error, "refused bundle " + name + ": larger than " + std::to_string(MaxBundleBytes) + " bytes");
        return nullptr;
    }
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->mName = name;
    // The bytes move to their final place before the zip source is made, because the source keeps
    // a pointer to them and, with the 0 flag, does not free them.
    bundle->mBytes = std::move(bytes);
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(bundle->mBytes.data(), bundle->mBytes.size(), 0, &zerr);
    if (src)
        bundle->mZip = zip_open_from_source(src, ZIP_RDONLY, &zerr);
    // A successful open takes over the source; after a failed one it is still ours to free. The
    // message is copied before the error object that holds its text is finished.
    if (!bundle->mZip) {
        const std::string why = zip_error_strerror(&zerr);
        if (src)
            zip_source_free(src);
        zip_error_fini(&zerr);
        Fail(error, "not a readable bundle: " + name + " (" + why + ")");
        return nullptr;
    }
    zip_error_fini(&zerr);

    const auto sceneText = bundle->ReadFile(SceneFile);
    if (!sceneText) {
        Fail(error, "bundle has no " + std::string(SceneFile) + ": " + name);
        return nullptr;
    }
    // Catches bad JSON, a scene that is no object and a "name" that is not a string. A missing
    // name is no error and gives "GameObject".
    try {
        auto scene = std::make_shared<Json>(Json::parse(sceneText->begin(), sceneText->end()));
        if (!scene->is_object())
            throw std::runtime_error("the scene is not an object");
        bundle->mRootName = scene->value("name", std::string("GameObject"));
        bundle->mScene = std::move(scene);
    } catch (const std::exception& e) {
        Fail(error, "bundle " + name + ": " + SceneFile + " is damaged: " + e.what());
        return nullptr;
    }
    return bundle;
}

AssetBundle::~AssetBundle()
{
    // Assets taken out outlive the bundle. After Unload the list is empty and the zip null, so
    // nothing is handed over or discarded twice.
    for (auto& ref : mLoaded)
        Resources::KeepUntilUnused(ref.Get());
    if (mZip)
        zip_discard(mZip);
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const
{
    if (!mScene)
        return {};
    return {mRootName};
}

bool AssetBundle::Contains(std::string_view assetName) const { return mScene && assetName == mRootName; }

std::vector<std::string> AssetBundle::FileNames() const
{
    std::vector<std::string> out;
    if (!mZip)
        return out;
    const zip_int64_t n = zip_get_num_entries(mZip, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* entry = zip_get_name(mZip, static_cast<zip_uint64_t>(i), 0))
            out.emplace_back(entry);
    return out;
}

std::optional<std::vector<uint8_t>> AssetBundle::ReadFile(std::string_view entryName) const
{
    if (!mZip)
        return std::nullopt;
    const std::string entry(entryName);
    const zip_int64_t index = zip_name_locate(mZip, entry.c_str(), 0);
    if (index < 0)
        return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry without a known size cannot be checked against the limits, so it counts as
    // unreadable.
    if (zip_stat_index(mZip, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    // An unknown method is treated as compressed, which gives it the wider limit.
    const bool compressed = ((st.valid & ZIP_STAT_COMP_METHOD) == 0u) || st.comp_method != ZIP_CM_STORE;
    std::string why;
    if (!EntrySizeAllowed(st.size, compressed, mBytes.size(), &why)) {
        Log::Error("[AssetBundle] " + mName + ": entry " + entry + " refused: " + why);
        return std::nullopt;
    }
    zip_file_t* f = zip_fopen_index(mZip, static_cast<zip_uint64_t>(index), 0);
    if (!f)
        return std::nullopt;
    // Allocated only after the size check. An empty entry skips the read and comes back as an
    // empty vector, not as nullopt.
    std::vector<uint8_t> data(static_cast<size_t>(st.size));
    const zip_int64_t got = data.empty() ? 0 : zip_fread(f, data.data(), data.size());
    zip_fclose(f);
    if (got != static_cast<zip_int64_t>(data.size())) {
        Log::Error("[AssetBundle] " + mName + ": entry " + entry + " is damaged");
        return std::nullopt;
    }
    return data;
}

GameObject* AssetBundle::LoadAsset(std::string_view assetName)
{
    // The request lives only for this call, so the count of damaged pictures reaches the log but
    // not the caller; LoadAssetAsync hands it out.
    AssetBundleRequest request;
    request.mAssetName = assetName;
    Complete(request);
    return request.asset();
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view assetName)
{
    auto request = std::make_shared<AssetBundleRequest>();
    request->mAssetName = assetName;
    request->mIssuedFrame = Time::frameCount();
    // shared_from_this needs the bundle to be held by a shared_ptr, as those from Open are.
    s_pending.push_back({shared_from_this(), request});
    return request;
}

void AssetBundle::Complete(AssetBundleRequest& request)
{
    // Set before any check, so a failed request is done as well, with a null asset, and nobody
    // waits for it forever.
    request.mDone = true;
    if (!mZip || !mScene) {
        Log::Error("[AssetBundle] " + mName + ": asset " + request.mAssetName + " requested from an unloaded bundle");
        return;
    }
    if (!Contains(request.mAssetName)) {
        Log::Error("[AssetBundle] " + mName + ": no asset named " + request.mAssetName);
        return;
    }
    AssetBundle* self = this;
    int damagedEntries = 0;
    // An entry that is in the zip but cannot be read counts as damaged; one that is absent does
    // not. The reader holds references to this bundle and a local counter, so it must not be used
    // after this call.
    TemplateContext ctx(mName, [self, &damagedEntries](std::string_view path) {
        auto bytes = self->ReadFile(path);
        if (!bytes && zip_name_locate(self->mZip, std::string(path).c_str(), 0) >= 0)
            ++damagedEntries;
        return bytes;
    });
    GameObject* root = TemplateBuilder::BuildFromJson(mScene.get(), ctx);
    if (!root)
        return;
    request.mDamagedPictures = damagedEntries + ctx.brokenImages();
    if (request.mDamagedPictures > 0)
        Log::Error("[AssetBundle] " + mName + ": asset " + request.mAssetName + " has "
                   + std::to_string(request.mDamagedPictures) + " damaged pictures");
    // The bundle remembers the root for Unload and the destructor, the request for its caller.
    mLoaded.emplace_back(root);
    request.mAssets.emplace_back(root);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    for (auto& ref : mLoaded)
        if (GameObject* go = ref.Get()) {
            if (unloadAllLoadedObjects)
                Object::DestroyImmediate(go);
            else
                Resources::KeepUntilUnused(go);
        }
    // Emptied so that the destructor does not go over the same objects again.
    mLoaded.clear();
    // The zip goes before the bytes it reads from. Without zip and scene, a load still queued ends
    // in the error branch of Complete.
    if (mZip) {
        zip_discard(mZip);
        mZip = nullptr;
    }
    mBytes.clear();
    mBytes.shrink_to_fit();
    mScene.reset();
}

void AssetBundle::CompletePendingLoads()
{
    const int frame = Time::frameCount();
    // Due requests leave the queue before any is completed, so a load issued during a build can
    // grow the queue without upsetting the loop. A request issued on frame 10 waits through frame
    // 10 and completes on 11 at the earliest, in the order of issue.
    std::vector<Pending> due;
    for (size_t i = 0; i < s_pending.size();) {
        if (s_pending[i].request->mIssuedFrame < frame) {
            due.push_back(std::move(s_pending[i]));
            s_pending.erase(s_pending.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    for (Pending& p : due)
        p.bundle->Complete(*p.request);
}

// Dropped requests are not completed, so their isDone stays false.
void AssetBundle::ResetAll() { s_pending.clear(); }

} // namespace eng
