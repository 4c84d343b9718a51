#pragma once
// What building one template needs besides its JSON: where its images come from, the textures
// decoded so far, and the references to resolve once the whole tree exists.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class GameObject;
class Texture;

class TemplateContext {
public:
    using ImageSource = std::function<std::optional<std::vector<uint8_t>>(std::string_view path)>;

    TemplateContext(std::string sourceName, ImageSource images);

    const std::string& sourceName() const { return mSourceName; }
    // Path of the object being built, for messages.
    const std::string& currentPath() const { return mCurrentPath; }
    void SetCurrentPath(std::string path) { mCurrentPath = std::move(path); }

    std::optional<std::vector<uint8_t>> ImageBytes(std::string_view path) const;
    // Decoded once per template; null (logged) when missing or undecodable.
    std::shared_ptr<Texture> LoadTexture(std::string_view path);

    void DeferRef(std::string path, std::function<void(GameObject*)> assign, std::string where);
    // Resolves every deferred reference against the built root.
    void ResolveRefs(GameObject* root);

    int warnings() const { return mWarnings; }
    // Pictures that were there but could not be read or decoded (a missing one is only a warning).
    int brokenImages() const { return mBrokenImages; }
    void CountWarning() { ++mWarnings; }

private:
    struct PendingRef {
        std::string path;
        std::function<void(GameObject*)> assign;
        std::string where;
    };
    std::string mSourceName;
    ImageSource mImages;
    std::string mCurrentPath;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> mTextures;
    std::vector<PendingRef> mRefs;
    int mWarnings = 0;
    int mBrokenImages = 0;
};

} // namespace eng
