#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/Vector4.h"

namespace eng {

// What a material does when it draws.
enum class MaterialKind {
    Sprite,      // the texture as it is, tinted by the colour
    Silhouette,  // every pixel in one flat colour ("_Color"), the texture's alpha kept
    Spotlight,   // darkens its area outside a soft circle ("_Position", "_Radius", "_Aspect", "_SmoothStep")
};

// A drawing mode with named float and vector parameters. Materials are shared by pointer: set a
// parameter on the instance an Image or SpriteRenderer holds to change just that one.
class Material {
public:
    explicit Material(MaterialKind kind, std::string name = {});

    // "default", "silhouette" or "spotlight" (case-sensitive); an unknown name gives the default
    // sprite material and a logged warning.
    static std::shared_ptr<Material> Create(const std::string& builtinName);
    static std::shared_ptr<Material> CreateDefault() { return Create("default"); }
    static std::shared_ptr<Material> CreateSilhouette() { return Create("silhouette"); }
    static std::shared_ptr<Material> CreateSpotlight() { return Create("spotlight"); }

    MaterialKind kind() const { return mKind; }
    const std::string& name() const { return mName; }

    void SetFloat(const std::string& name, float value) { mFloats[name] = value; }
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    void SetVector(const std::string& name, Vector4 value) { mVectors[name] = value; }
    Vector4 GetVector(const std::string& name, Vector4 fallback = {}) const;
    bool HasProperty(const std::string& name) const
    {
        return (mFloats.count(name) != 0u) || (mVectors.count(name) != 0u);
    }

private:
    MaterialKind mKind;
    std::string mName;
    std::map<std::string, float> mFloats;
    std::map<std::string, Vector4> mVectors;
};

}  // namespace eng
