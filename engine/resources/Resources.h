#pragma once
// Built-in resources from the content folder: text documents by path
// ("platforms/android/GameConfig" is <content>/resources/platforms/android/GameConfig.json, or
// .txt), object templates by path (built once, kept as assets) and named shared objects such as
// materials, registered by whoever owns their type.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace eng {

class GameObject;

class Resources {
public:
    // The largest text document read (the biggest the game ships is a few tens of kilobytes) and
    // the largest image file a template of this folder may name.
    static constexpr std::size_t MaxDocumentBytes = 4UL * 1024 * 1024;
    static constexpr std::size_t MaxImageBytes = 64UL * 1024 * 1024;

    // The text of <content>/resources/<path>.json (or .txt, or <path> as given); nothing when
    // missing, larger than MaxDocumentBytes (logged), or when the path tries to leave the
    // resources folder.
    static std::optional<std::string> LoadText(std::string_view path);
    static std::string ResourcesDir();

    // A template (object tree JSON, see TemplateBuilder) from <content>/resources/<path>.json,
    // built once, inactive, and kept as an asset: Instantiate it to use it. Null when missing or
    // malformed (logged).
    static GameObject* LoadTemplate(std::string_view path);

    // Named shared objects of any type: Register<Material>("silhouette", m), Load<Material>("silhouette").
    template <typename T>
    static void Register(std::string_view name, std::shared_ptr<T> object)
    {
        RegisterErased(typeid(T), name, std::static_pointer_cast<void>(std::move(object)));
    }
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view name)
    {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), name));
    }

    // Forgets templates and named objects. StaticState::ResetAll forgets only the templates.
    static void Clear();

    // Releases the assets nothing needs any more: templates taken out of bundles that have been
    // unloaded since (copies never need their template; the textures they share live on by
    // reference count in the copies' sprites). Templates of this folder stay cached. Returns the
    // number of assets released. Take copies of a bundle's template before the next release.
    static int UnloadUnusedAssets();
    // Assets waiting for the next release.
    static int looseAssetCount();

private:
    friend class AssetBundle;
    // An asset whose bundle is gone: kept until the next release.
    static void KeepUntilUnused(GameObject* asset);

    static void RegisterErased(std::type_index type, std::string_view name, std::shared_ptr<void> object);
    static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view name);
};

} // namespace eng
