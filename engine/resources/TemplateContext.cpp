/*
 * Holds what one template build shares: the image source, a texture cache, the warning counts and
 * the queue of references. While the tree is built, FieldReader loads images and queues references
 * here; ResolveRefs then works through the queue against the finished root.
 */
#include "engine/resources/TemplateContext.h"

#include "engine/core/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Texture.h"

namespace eng {

TemplateContext::TemplateContext(std::string sourceName, ImageSource images)
    : mSourceName(std::move(sourceName)), mImages(std::move(images))
{
}

std::optional<std::vector<uint8_t>> TemplateContext::ImageBytes(std::string_view path) const
{
    // An empty source is allowed; every image then counts as missing.
    if (!mImages)
        return std::nullopt;
    return mImages(path);
}

std::shared_ptr<Texture> TemplateContext::LoadTexture(std::string_view path)
{
    // Failures are cached as null too, so an image that is missing or cannot be decoded is logged
    // once and later requests get null quietly.
    const auto it = mTextures.find(path);
    if (it != mTextures.end())
        return it->second;
    std::shared_ptr<Texture> texture;
    const auto bytes = ImageBytes(path);
    if (!bytes) {
        Log::Warning("[TemplateBuilder] " + mSourceName + ":" + mCurrentPath + ": image not found: " + std::string(path));
        ++mWarnings;
    } else {
        texture = Texture::LoadFromMemory(*bytes, std::string(path));
        if (!texture) {
            Log::Warning("[TemplateBuilder] " + mSourceName + ":" + mCurrentPath + ": image cannot be decoded: "
                         + std::string(path));
            ++mWarnings;
            ++mBrokenImages;
        }
    }
    mTextures.emplace(std::string(path), texture);
    return texture;
}

void TemplateContext::DeferRef(std::string path, std::function<void(GameObject*)> assign, std::string where)
{
    mRefs.push_back({std::move(path), std::move(assign), std::move(where)});
}

// Looks below the root first and tries the root's own name second, so a child that bears the
// root's name wins. The callbacks must not defer new references, since growing the list would
// break this loop.
void TemplateContext::ResolveRefs(GameObject* root)
{
    for (PendingRef& ref : mRefs) {
        std::string_view path = ref.path;
        GameObject* target = nullptr;
        if (path.empty() || path == ".")
            target = root;
        else
            target = root->Find(path);
        // Paths may also start with the root's own name.
        if (!target && path.substr(0, root->name().size()) == root->name()) {
            // With a root named "Room", "Room/Lamp" leaves "/Lamp" and looks up "Lamp".
            // "Roommate/Lamp" leaves "mate/Lamp", which does not begin with a slash and so is no
            // match.
            const std::string_view rest = path.substr(root->name().size());
            if (rest.empty())
                target = root;
            else if (rest.front() == '/')
                target = root->Find(rest.substr(1));
        }
        if (!target) {
            Log::Warning("[TemplateBuilder] " + mSourceName + ":" + ref.where + ": reference to a missing object: " + ref.path);
            ++mWarnings;
            continue;
        }
        ref.assign(target);
    }
    // Emptied so that a second call does not assign the same references again.
    mRefs.clear();
}

} // namespace eng
