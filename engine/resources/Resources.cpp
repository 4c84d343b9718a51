/*
 * Serves texts, templates and named objects from one process-wide state. LoadTemplate answers from
 * a cache of Refs, and on a miss reads the text through LoadText and has TemplateBuilder make the
 * tree. Named objects are stored as untyped shared pointers under their type and name. A separate
 * list holds assets handed over by KeepUntilUnused until UnloadUnusedAssets destroys them; Clear
 * does not touch that list.
 */
#include "engine/resources/Resources.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "engine/resources/TemplateBuilder.h"

#include <vector>

namespace eng {
namespace {

struct ResourcesState {
    // Held by Ref, whose Get gives null when the object is gone, so an entry can outlive its tree.
    // The transparent std::less<> lets a string_view be looked up without building a string.
    std::map<std::string, Ref<GameObject>, std::less<>> templates;
    // The type is part of the key, so one name can serve several types, and the static cast in
    // Load gets back the type that was registered.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> named;
    std::vector<Ref<GameObject>> loose;
};

ResourcesState& State()
{
    static ResourcesState state;
    return state;
}

// Built templates are game state; named objects (materials) are set-up and survive resets.
const bool s_registered = StaticState::Register([] {
    State().templates.clear();
    State().loose.clear();
});

// Tests whole parts between slashes: "a/../b" is refused even though it would end up inside the
// folder, while "a..b" passes.
bool IsSafeRelative(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

} // namespace

std::string Resources::ResourcesDir() { return Paths::Join(Paths::ContentDir(), "resources"); }

std::optional<std::string> Resources::LoadText(std::string_view path)
{
    if (!IsSafeRelative(path)) {
        Log::Error("[Resources::LoadText] refused path: " + std::string(path));
        return std::nullopt;
    }
    const std::string base = Paths::Join(ResourcesDir(), path);
    // The order decides which file wins: with both x.json and x.txt present, "x" gives the JSON
    // one. The empty extension lets a caller give the full file name.
    for (const char* ext : {".json", ".txt", ""}) {
        std::string why;
        if (auto text = BoundedFile::ReadText(base + ext, MaxDocumentBytes, &why))
            return text;
        if (why.rfind("not found", 0) != 0)
            return std::nullopt; // there, but too large or unreadable (logged): no other name is tried
    }
    return std::nullopt;
}

GameObject* Resources::LoadTemplate(std::string_view path)
{
    ResourcesState& s = State();
    const auto it = s.templates.find(path);
    if (it != s.templates.end()) {
        if (GameObject* go = it->second.Get())
            return go;
        // The stale entry has to go, because the emplace below does not replace an existing key
        // and every later call would build the tree again.
        s.templates.erase(it);
    }
    const auto text = LoadText(path);
    if (!text) {
        Log::Error("[Resources::LoadTemplate] template not found: " + std::string(path));
        return nullptr;
    }
    const std::string dir = ResourcesDir();
    // Image names are relative to the resources folder, not to the template's own subfolder, and
    // pass the same path check as documents.
    TemplateContext ctx(std::string(path), [dir](std::string_view image) -> std::optional<std::vector<uint8_t>> {
        if (!IsSafeRelative(image))
            return std::nullopt;
        return BoundedFile::ReadBytes(Paths::Join(dir, image), MaxImageBytes);
    });
    GameObject* root = TemplateBuilder::BuildFromText(*text, ctx);
    // A failed build is not cached, so the next call reads the file again.
    if (root)
        s.templates.emplace(std::string(path), Ref<GameObject>(root));
    return root;
}

void Resources::RegisterErased(std::type_index type, std::string_view name, std::shared_ptr<void> object)
{
    // Registering the same type and name again replaces the entry; holders of the earlier shared
    // pointer keep their object.
    State().named[{type, std::string(name)}] = std::move(object);
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view name)
{
    const auto& named = State().named;
    const auto it = named.find({type, std::string(name)});
    return it == named.end() ? nullptr : it->second;
}

void Resources::Clear()
{
    State().templates.clear();
    State().named.clear();
}

void Resources::KeepUntilUnused(GameObject* asset)
{
    if (asset)
        State().loose.emplace_back(asset);
}

int Resources::UnloadUnusedAssets()
{
    // Swapped out first: destroying an asset must not see the list it came from.
    std::vector<Ref<GameObject>> loose;
    loose.swap(State().loose);
    int released = 0;
    // Entries whose object has already been destroyed are dropped without being counted.
    for (Ref<GameObject>& ref : loose)
        if (GameObject* asset = ref.Get()) {
            Object::DestroyImmediate(asset);
            ++released;
        }
    return released;
}

int Resources::looseAssetCount()
{
    int alive = 0;
    // Counts live objects, so the result can be smaller than the list.
    for (const Ref<GameObject>& ref : State().loose)
        alive += ref.Get() ? 1 : 0;
    return alive;
}

} // namespace eng
