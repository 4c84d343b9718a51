/*
 * Builds the built-in materials with their starting parameters and looks up parameters by name.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace eng {

Material::Material(MaterialKind kind, std::string name) : mKind(kind), mName(std::move(name)) {}

// Each call makes a new instance, so changing a parameter on one result does not affect another.
std::shared_ptr<Material> Material::Create(const std::string& builtinName)
{
    if (builtinName == "silhouette") {
        auto m = std::make_shared<Material>(MaterialKind::Silhouette, builtinName);
        m->SetVector("_Color", {0, 0, 0, 1});
        return m;
    }
    if (builtinName == "spotlight") {
        auto m = std::make_shared<Material>(MaterialKind::Spotlight, builtinName);
        m->SetVector("_Position", {0, 0, 0, 0});
        m->SetFloat("_Radius", 3.5f);
        m->SetFloat("_Aspect", 1920.0f / 1080.0f);
        m->SetFloat("_SmoothStep", 1.0f);
        return m;
    }
    // An empty name also selects the default, but without a warning.
    if (builtinName != "default" && !builtinName.empty()) {
        Log::Warning("[Material::Create] unknown material \"" + builtinName + "\", using default");
    }
    return std::make_shared<Material>(MaterialKind::Sprite, "default");
}

float Material::GetFloat(const std::string& name, float fallback) const
{
    // Searching with find leaves the map unchanged when the name is absent, so a lookup never
    // makes HasProperty true.
    auto it = mFloats.find(name);
    return it != mFloats.end() ? it->second : fallback;
}

Vector4 Material::GetVector(const std::string& name, Vector4 fallback) const
{
    auto it = mVectors.find(name);
    return it != mVectors.end() ? it->second : fallback;
}

}  // namespace eng
