/*
 * Turns a JSON description into a tree of GameObjects. BuildFromText parses the text and hands the
 * root to BuildFromJson, which recurses: BuildNode creates an object under its parent, and Fill
 * sets its transform, runs its component builders from ComponentRegistry and calls BuildNode for
 * its children. References met on the way are queued in the TemplateContext and resolved at the
 * end.
 */
#include "engine/resources/TemplateBuilder.h"

#include "engine/core/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldReader.h"

#include <nlohmann/json.hpp>

namespace eng {
namespace {

using Json = nlohmann::json;

// Declared ahead because BuildNode and Fill call each other.
void Fill(GameObject* go, const Json& node, TemplateContext& ctx);

GameObject* BuildNode(const Json& node, GameObject* parent, TemplateContext& ctx)
{
    std::string name = "GameObject";
    // A name of the wrong kind falls back to "GameObject" without a warning, unlike the fields
    // read through FieldReader.
    if (node.contains("name") && node["name"].is_string())
        name = node["name"].get<std::string>();
    GameObject* go = GameObject::Create(name, parent);
    if (!parent)
        go->MarkAsAsset(); // before any component exists, so nothing in it wakes up
    Fill(go, node, ctx);
    return go;
}

void Fill(GameObject* go, const Json& node, TemplateContext& ctx)
{
    // Set before anything is read, so that warnings name this object and not the one built before
    // it.
    ctx.SetCurrentPath(go->GetPath());
    const FieldReader reader(&node, &ctx);
    go->SetActive(reader.GetBool("active", true));
    const FieldReader tr = reader["transform"];
    if (!tr.IsNull() && !tr.IsObject())
        reader.Warn("\"transform\" is not an object");
    Transform* t = go->transform();
    // With no "transform" the reader is null and each getter returns its default: position and
    // rotation zero, scale one.
    t->SetLocalPosition(tr.GetVector3("position", Vector3::zero()));
    t->SetLocalEulerAngles(tr.GetVector3("rotation", Vector3::zero()));
    t->SetLocalScale(tr.GetVector3("scale", Vector3::one()));

    const auto components = node.find("components");
    if (components != node.end() && !components->is_null()) {
        if (!components->is_array()) {
            reader.Warn("\"components\" is not a list");
        } else {
            for (const Json& c : *components) {
                ctx.SetCurrentPath(go->GetPath());
                const FieldReader creader(&c, &ctx);
                // An item that is not an object reads as an empty type name.
                const std::string type = creader.GetString("type");
                const ComponentRegistry::Builder* builder = ComponentRegistry::Find(type);
                if (!builder) {
                    creader.Warn("unknown component type \"" + type + "\" skipped");
                    continue;
                }
                // Static because FieldReader keeps a pointer to it. A component without usable
                // fields is still built, and its getters then return their defaults.
                static const Json emptyFields = Json::object();
                const auto fields = c.find("fields");
                const Json& f = fields != c.end() && fields->is_object() ? *fields : emptyFields;
                if (fields != c.end() && !fields->is_object() && !fields->is_null())
                    creader.Warn("\"fields\" of " + type + " is not an object");
                // An exception costs only the rest of this component's fields. Builders made by
                // the typed Register add the component before reading, so it stays on the object
                // with whatever was set so far.
                try {
                    (*builder)(*go, FieldReader(&f, &ctx));
                } catch (const std::exception& e) {
                    creader.Warn("component " + type + " could not be read: " + e.what());
                }
            }
        }
    }

    const auto children = node.find("children");
    if (children != node.end() && !children->is_null()) {
        if (!children->is_array()) {
            reader.Warn("\"children\" is not a list");
        } else {
            for (const Json& child : *children) {
                if (!child.is_object()) {
                    reader.Warn("a child is not an object");
                    continue;
                }
                BuildNode(child, go, ctx);
            }
        }
    }
}

} // namespace

GameObject* TemplateBuilder::BuildFromJson(const void* json, TemplateContext& context)
{
    // The pointer is used unchecked: it must not be null and must point to an nlohmann::json.
    const Json& root = *static_cast<const Json*>(json);
    if (!root.is_object()) {
        Log::Error("[TemplateBuilder] " + context.sourceName() + ": a template must be a JSON object");
        return nullptr;
    }
    GameObject* go = BuildNode(root, nullptr, context);
    // Done last so that a component can refer to an object further down the text, such as a first
    // child naming the second. The queued callbacks write into members of the new components, so
    // the tree must still be intact here.
    context.ResolveRefs(go);
    return go;
}

GameObject* TemplateBuilder::BuildFromText(std::string_view text, TemplateContext& context)
{
    // Readers point into this local document, so a component builder must not keep its FieldReader
    // after the build.
    Json root;
    try {
        root = Json::parse(text);
    } catch (const std::exception& e) {
        Log::Error("[TemplateBuilder] " + context.sourceName() + ": not valid JSON: " + e.what());
        return nullptr;
    }
    return BuildFromJson(&root, context);
}

} // namespace eng
