/*
 * Reads typed values out of JSON nodes that are held as untyped pointers. A reader is a node
 * pointer plus the template context; indexing gives further readers, and a lookup that finds
 * nothing gives a reader on null, so chained lookups need no checks between steps. The As
 * functions turn a node into a value: null gives the default silently, while a value of the wrong
 * kind goes through Warn first. Texture, image and reference calls are handed to the context,
 * which carries the state shared by the whole template.
 */
#include "engine/resources/FieldReader.h"

#include "engine/core/JsonUtil.h"
#include "engine/core/Log.h"
#include "engine/resources/TemplateContext.h"

#include <nlohmann/json.hpp>

namespace eng {
namespace {

using Json = nlohmann::json;

const Json& NullJson()
{
    // A function-local static, because callers keep a reference to it: it must outlive every
    // reader that stands for a missing value.
    static const Json null;
    return null;
}

// The cast is unchecked, so p must be null or point to a live nlohmann::json. Nothing here owns
// the node.
const Json& J(const void* p) { return p ? *static_cast<const Json*>(p) : NullJson(); }

} // namespace

FieldReader::FieldReader(const void* json, TemplateContext* context) : mJson(json), mContext(context) {}

bool FieldReader::IsNull() const { return J(mJson).is_null(); }
bool FieldReader::IsObject() const { return J(mJson).is_object(); }
bool FieldReader::IsArray() const { return J(mJson).is_array(); }
int FieldReader::Size() const
{
    const Json& j = J(mJson);
    // Scalars count as 0 here, although the library's own size() gives 1 for them. A loop over
    // At(i) therefore does not run for a lone number or text.
    return j.is_array() || j.is_object() ? static_cast<int>(j.size()) : 0;
}

bool FieldReader::Has(std::string_view key) const
{
    const Json& j = J(mJson);
    // A key whose value is null counts as present here, while the reader that operator[] gives for
    // it answers true to IsNull.
    return j.is_object() && j.contains(key);
}

std::vector<std::string> FieldReader::Keys() const
{
    std::vector<std::string> out;
    const Json& j = J(mJson);
    // The library's default object type is a sorted map, so the keys come out in alphabetical
    // order, not in the order of the file.
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it)
            out.push_back(it.key());
    return out;
}

FieldReader FieldReader::operator[](std::string_view key) const
{
    const Json& j = J(mJson);
    if (!j.is_object())
        return FieldReader(nullptr, mContext);
    const auto it = j.find(key);
    // The child points into the parent's document, so it is valid only while that document lives
    // and is not changed. The context is passed on even for a missing key, so warnings further
    // down still name the object.
    return FieldReader(it == j.end() ? nullptr : &*it, mContext);
}

FieldReader FieldReader::At(int index) const
{
    const Json& j = J(mJson);
    if (!j.is_array() || index < 0 || index >= static_cast<int>(j.size()))
        return FieldReader(nullptr, mContext);
    return FieldReader(&j[static_cast<size_t>(index)], mContext);
}

void FieldReader::Warn(std::string_view message) const
{
    // With source "Room" and current path "Room/Lamp" the line reads "[TemplateBuilder]
    // Room:Room/Lamp: ...". Without a context the place is "?" and nothing is counted.
    std::string where = mContext ? mContext->sourceName() + ":" + mContext->currentPath() : std::string("?");
    Log::Warning("[TemplateBuilder] " + where + ": " + std::string(message));
    if (mContext)
        mContext->CountWarning();
}

bool FieldReader::AsBool(bool d) const
{
    const Json& j = J(mJson);
    if (j.is_null())
        return d;
    if (j.is_boolean())
        return j.get<bool>();
    // Whole numbers serve as flags: 0 is false, any other is true. A value written 1.0 is floating
    // point and falls through to the warning.
    if (j.is_number_integer())
        return j.get<long long>() != 0;
    Warn("expected a boolean, got " + j.dump());
    return d;
}

int FieldReader::AsInt(int d) const
{
    const Json& j = J(mJson);
    if (j.is_null())
        return d;
    // Checked before get, which converts with a plain cast: 3000000000 has no place in a 32-bit
    // int, so the default is returned instead of a mangled number.
    if (j.is_number() && !JsonUtil::NumberFits<int>(j)) {
        Warn("number out of range, got " + j.dump());
        return d;
    }
    if (j.is_number())
        return j.get<int>();
    // true reads as 1 and false as 0. AsFloat has no such case and warns about a boolean.
    if (j.is_boolean())
        return j.get<bool>() ? 1 : 0;
    Warn("expected a number, got " + j.dump());
    return d;
}

float FieldReader::AsFloat(float d) const
{
    const Json& j = J(mJson);
    if (j.is_null())
        return d;
    if (j.is_number() && !JsonUtil::NumberFits<float>(j)) {
        Warn("number out of range, got " + j.dump());
        return d;
    }
    if (j.is_number())
        return j.get<float>();
    Warn("expected a number, got " + j.dump());
    return d;
}

std::string FieldReader::AsString(std::string_view d) const
{
    const Json& j = J(mJson);
    if (j.is_null())
        return std::string(d);
    if (j.is_string())
        return j.get<std::string>();
    Warn("expected a string, got " + j.dump());
    return std::string(d);
}

namespace {

// Works in two passes so that a bad element leaves `out` untouched: [5, "x"] over {1, 2} stays {1,
// 2}. A short list fills only its own places, so [5] over {1, 2} gives {5, 2}. Elements past
// maxCount are neither checked nor read.
bool ReadFloats(const Json& j, float* out, size_t maxCount)
{
    if (!j.is_array())
        return false;
    for (size_t i = 0; i < j.size() && i < maxCount; ++i) {
        if (!j[i].is_number() || !JsonUtil::NumberFits<float>(j[i]))
            return false;
    }
    for (size_t i = 0; i < j.size() && i < maxCount; ++i)
        out[i] = j[i].get<float>();
    return true;
}

} // namespace

Vector2 FieldReader::AsVector2(Vector2 d) const
{
    const Json& j = J(mJson);
    if (j.is_null())
        return d;
    // Seeded with the default, which then serves both for missing components and for the case
    // where ReadFloats refuses the list.
    float v[2] = {d.x, d.y};
    if (!ReadFloats(j, v, 2))
        Warn("expected [x, y], got " + j.dump());
    return {v[0], v[1]};
}

Vector3 FieldReader::AsVector3(Vector3 d) const
{
    const Json& j = J(mJson);
    if (j.is_null())
        return d;
    float v[3] = {d.x, d.y, d.z};
    if (!ReadFloats(j, v, 3))
        Warn("expected [x, y, z], got " + j.dump());
    return {v[0], v[1], v[2]};
}

Color FieldReader::AsColor(Color d) const
{
    const Json& j = J(mJson);
    if (j.is_null())
        return d;
    // A list of three, such as [1, 0, 0], keeps the default's alpha.
    float v[4] = {d.r, d.g, d.b, d.a};
    if (!ReadFloats(j, v, 4))
        Warn("expected [r, g, b, a], got " + j.dump());
    return {v[0], v[1], v[2], v[3]};
}

std::vector<float> FieldReader::GetFloats(std::string_view key) const
{
    std::vector<float> out;
    const FieldReader list = (*this)[key];
    // IsArray is asked as well because Size also counts the members of an object. An element of
    // the wrong kind is logged and becomes 0 instead of being dropped, so later elements keep
    // their index.
    for (int i = 0; i < list.Size() && list.IsArray(); ++i)
        out.push_back(list.At(i).AsFloat());
    return out;
}

std::vector<int> FieldReader::GetInts(std::string_view key) const
{
    std::vector<int> out;
    const FieldReader list = (*this)[key];
    for (int i = 0; i < list.Size() && list.IsArray(); ++i)
        out.push_back(list.At(i).AsInt());
    return out;
}

std::vector<std::string> FieldReader::GetStrings(std::string_view key) const
{
    std::vector<std::string> out;
    const FieldReader list = (*this)[key];
    for (int i = 0; i < list.Size() && list.IsArray(); ++i)
        out.push_back(list.At(i).AsString());
    return out;
}

std::vector<std::vector<Vector2>> FieldReader::GetPaths(std::string_view key) const
{
    std::vector<std::vector<Vector2>> out;
    const FieldReader paths = (*this)[key];
    // A missing key is allowed and gives an empty list without a warning; another kind of value is
    // reported once.
    if (!paths.IsNull() && !paths.IsArray()) {
        Warn("expected a list of paths for " + std::string(key));
        return out;
    }
    for (int p = 0; p < paths.Size(); ++p) {
        const FieldReader path = paths.At(p);
        if (!path.IsArray()) {
            Warn("a path of " + std::string(key) + " is not a list of points");
            // A bad path is left out, so the paths after it move up by one index. A bad point
            // inside a good path keeps its place as a default Vector2.
            continue;
        }
        std::vector<Vector2> points;
        for (int i = 0; i < path.Size(); ++i)
            points.push_back(path.At(i).AsVector2());
        out.push_back(std::move(points));
    }
    return out;
}

std::string FieldReader::JsonText() const { return J(mJson).dump(); }

std::shared_ptr<Texture> FieldReader::GetTexture(std::string_view key) const
{
    // An empty text is treated like a missing key: no texture and no image warning.
    const std::string path = GetString(key);
    return path.empty() ? nullptr : LoadTexture(path);
}

std::shared_ptr<Texture> FieldReader::LoadTexture(std::string_view imagePath) const
{
    if (!mContext) {
        Warn("no image source for " + std::string(imagePath));
        return nullptr;
    }
    return mContext->LoadTexture(imagePath);
}

std::vector<uint8_t> FieldReader::ImageBytes(std::string_view imagePath) const
{
    if (!mContext)
        return {};
    auto bytes = mContext->ImageBytes(imagePath);
    // An image that could not be had becomes an empty vector, and no warning is given here; the
    // caller has to test for empty.
    return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

std::string FieldReader::RefPath() const
{
    const Json& j = J(mJson);
    // An empty path tells GetRef and GetRefs to defer nothing, so a missing reference leaves the
    // target as it is. The root itself is written as ".", which ResolveRefs understands.
    if (j.is_null())
        return {};
    if (j.is_object() && j.contains("ref") && j["ref"].is_string())
        return j["ref"].get<std::string>();
    Warn("expected {\"ref\": \"path\"}, got " + j.dump());
    return {};
}

void FieldReader::DeferRef(const std::string& path, std::function<void(GameObject*)> assign, std::string_view key) const
{
    if (!mContext) {
        Warn("reference " + std::string(key) + " cannot be resolved outside a template");
        return;
    }
    // The place is put together now, for example "Room/Lamp.target", because the current path will
    // have moved on to other objects by the time the reference is resolved.
    mContext->DeferRef(path, std::move(assign), mContext->currentPath() + "." + std::string(key));
}

} // namespace eng
