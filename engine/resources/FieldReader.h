#pragma once
// Read access to the "fields" object of one component in a template, without exposing the JSON
// library. Getters never throw: a missing key gives the default, a value of the wrong kind gives
// the default and a logged warning naming the object and field.
//   ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer", [](SpriteRenderer& r, const FieldReader& f) {
//       r.sortingOrder = f.GetInt("sortingOrder", 0);
//       f.GetRef("target", r.target);      // {"ref": "Room/Lamp"}: resolved once the whole tree exists
//   });
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Texture;
class TemplateContext;

class FieldReader {
public:
    // json: a const nlohmann::json* (opaque here); context: the template being built (may be null).
    FieldReader(const void* json, TemplateContext* context);

    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    int Size() const;
    bool Has(std::string_view key) const;
    std::vector<std::string> Keys() const;
    // A child value (a null reader when missing).
    FieldReader operator[](std::string_view key) const;
    FieldReader At(int index) const;

    bool AsBool(bool defaultValue = false) const;
    int AsInt(int defaultValue = 0) const;
    float AsFloat(float defaultValue = 0.0f) const;
    std::string AsString(std::string_view defaultValue = {}) const;
    // [x, y], [x, y, z], [r, g, b, a]; missing components keep the default's.
    Vector2 AsVector2(Vector2 defaultValue = {}) const;
    Vector3 AsVector3(Vector3 defaultValue = {}) const;
    Color AsColor(Color defaultValue = Color::white()) const;

    bool GetBool(std::string_view key, bool defaultValue = false) const { return (*this)[key].AsBool(defaultValue); }
    int GetInt(std::string_view key, int defaultValue = 0) const { return (*this)[key].AsInt(defaultValue); }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const { return (*this)[key].AsFloat(defaultValue); }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const
    {
        return (*this)[key].AsString(defaultValue);
    }
    Vector2 GetVector2(std::string_view key, Vector2 d = {}) const { return (*this)[key].AsVector2(d); }
    Vector3 GetVector3(std::string_view key, Vector3 d = {}) const { return (*this)[key].AsVector3(d); }
    Color GetColor(std::string_view key, Color d = Color::white()) const { return (*this)[key].AsColor(d); }
    std::vector<float> GetFloats(std::string_view key) const;
    std::vector<int> GetInts(std::string_view key) const;
    std::vector<std::string> GetStrings(std::string_view key) const;
    // A list of closed paths of points: [ [ [x,y], ... ], ... ].
    std::vector<std::vector<Vector2>> GetPaths(std::string_view key) const;
    // The value as JSON text ("null" when missing), for fields with a shape of their own.
    std::string JsonText() const;

    // Images of the bundle (or resources folder) the template comes from, by file name.
    std::shared_ptr<Texture> GetTexture(std::string_view key) const;
    std::shared_ptr<Texture> LoadTexture(std::string_view imagePath) const;
    std::vector<uint8_t> ImageBytes(std::string_view imagePath) const;

    // {"ref": "<path from the template root>"} into a Ref of a GameObject, the Transform or a
    // component of that object; set once the whole tree has been built, so `out` must be a
    // member of the component being read (not a local). A bad path is logged.
    template <typename T>
    void GetRef(std::string_view key, Ref<T>& out) const
    {
        const std::string path = (*this)[key].RefPath();
        if (!path.empty())
            DeferRef(path, [&out](GameObject* go) { out = Pick<T>(go); }, key);
    }
    template <typename T>
    void GetRefs(std::string_view key, std::vector<Ref<T>>& out) const
    {
        const FieldReader list = (*this)[key];
        if (!list.IsArray())
            return;
        out.assign(static_cast<size_t>(list.Size()), Ref<T>());
        for (int i = 0; i < list.Size(); ++i) {
            const std::string path = list.At(i).RefPath();
            if (!path.empty())
                DeferRef(path, [&out, i](GameObject* go) { out[static_cast<size_t>(i)] = Pick<T>(go); }, key);
        }
    }

    // Logs a warning that names the object being built.
    void Warn(std::string_view message) const;

private:
    template <typename T>
    static T* Pick(GameObject* go)
    {
        if constexpr (std::is_same_v<T, GameObject>)
            return go;
        else if constexpr (std::is_same_v<T, Transform>)
            return go->transform();
        else
            return go->GetComponent<T>();
    }
    std::string RefPath() const;
    void DeferRef(const std::string& path, std::function<void(GameObject*)> assign, std::string_view key) const;

    const void* mJson;
    TemplateContext* mContext;
};

} // namespace eng
