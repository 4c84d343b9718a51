#pragma once
// JSON records on nlohmann-json. Include only from .cpp files (it pulls in nlohmann/json.hpp).
//
//   struct LevelsData { int version = 1; std::vector<LevelDiff> levels; };
//   void FromJson(const nlohmann::json& j, LevelsData& r) {
//       eng::JsonUtil::Read(j, "version", r.version);
//       eng::JsonUtil::Read(j, "levels", r.levels);   // LevelDiff needs its own FromJson
//   }
//   std::optional<LevelsData> d = eng::JsonUtil::CreateFromJSON<LevelsData>(text, "LevelsData");
//
// Absent keys (and nulls) keep the record's defaults, unknown keys are ignored, every newline is
// removed from the text before parsing, numbers convert between int and float. A value of the
// wrong kind (text where a number belongs) or text that is not JSON fails the whole record: no
// record comes back and "[<Class>::CreateFromJSON] Wrong json format!!!" is logged. A number
// that does not fit its field (1e300 for an int, 1e39 for a float) is never cast: that field
// keeps its default and the key is logged.
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng::JsonUtil {

using Json = nlohmann::json;

std::string StripNewlines(std::string_view text);
// Parsed JSON, or nothing (the tagged error line is logged).
std::optional<Json> Parse(std::string_view text, std::string_view classTag);
void LogWrongFormat(std::string_view classTag, std::string_view detail = {});

// Thrown by ReadValue for a number its field cannot hold; Read turns it into a log line.
struct NumberOutOfRange : std::runtime_error {
    using std::runtime_error::runtime_error;
};
void LogOutOfRange(const char* key, const Json& value);

// The class tag of the record being read, for log lines ("JsonUtil" outside CreateFromJSON).
std::string_view CurrentClassTag();
class ClassTagScope {
public:
    explicit ClassTagScope(std::string_view tag);
    ~ClassTagScope();
    ClassTagScope(const ClassTagScope&) = delete;
    ClassTagScope& operator=(const ClassTagScope&) = delete;

private:
    std::string_view mPrevious;
};

// Whether the JSON number v fits T (an integer or floating type) without overflow.
template <typename T>
bool NumberFits(const Json& v)
{
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_floating_point_v<T>) {
        return !v.is_number_float() || std::fabs(v.get<double>()) <= static_cast<double>(Limits::max());
    } else if (v.is_number_unsigned()) {
        return v.get<unsigned long long>() <= static_cast<unsigned long long>(Limits::max());
    } else if (v.is_number_integer()) {
        const long long x = v.get<long long>();
        return x >= 0 ? static_cast<unsigned long long>(x) <= static_cast<unsigned long long>(Limits::max())
                      : Limits::is_signed && x >= static_cast<long long>(Limits::min());
    } else {
        // Whole range of T as doubles: [min, 2^digits) for signed, (-1, 2^digits) for unsigned.
        const double d = v.get<double>();
        const double upper = std::ldexp(1.0, Limits::digits);
        const double lower = Limits::is_signed ? -upper : -1.0;
        return std::isfinite(d) && d < upper && (Limits::is_signed ? d >= lower : d > lower);
    }
}

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};

// Reads one value; throws nlohmann::json::exception when it has the wrong kind.
template <typename T>
void ReadValue(const Json& v, T& out)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean())
            out = v.get<bool>();
        else if (v.is_number_integer())
            out = v.get<long long>() != 0;
        else
            throw Json::type_error::create(302, "expected a boolean", &v);
    } else if constexpr (std::is_enum_v<T>) {
        if (!v.is_number())
            throw Json::type_error::create(302, "expected a number", &v);
        if (!NumberFits<std::underlying_type_t<T>>(v))
            throw NumberOutOfRange("number out of range");
        out = static_cast<T>(v.get<std::underlying_type_t<T>>());
    } else if constexpr (std::is_arithmetic_v<T>) {
        if (!v.is_number())
            throw Json::type_error::create(302, "expected a number", &v);
        if (!NumberFits<T>(v))
            throw NumberOutOfRange("number out of range");
        out = v.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string())
            throw Json::type_error::create(302, "expected a string", &v);
        out = v.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array())
            throw Json::type_error::create(302, "expected an array", &v);
        T list;
        list.reserve(v.size());
        for (const Json& item : v) {
            typename T::value_type element{};
            ReadValue(item, element);
            list.push_back(std::move(element));
        }
        out = std::move(list);
    } else if constexpr (IsStringMap<T>::value) {
        if (!v.is_object())
            throw Json::type_error::create(302, "expected an object", &v);
        T map;
        for (auto it = v.begin(); it != v.end(); ++it) {
            typename T::mapped_type element{};
            ReadValue(it.value(), element);
            map.emplace(it.key(), std::move(element));
        }
        out = std::move(map);
    } else {
        // A nested record: found by argument-dependent lookup, FromJson(const Json&, T&).
        if (!v.is_object())
            throw Json::type_error::create(302, "expected an object", &v);
        FromJson(v, out);
    }
}

// Reads j[key] into field when present and not null; keeps the field otherwise.
template <typename T>
void Read(const Json& j, const char* key, T& field)
{
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return;
    try {
        ReadValue(*it, field);
    } catch (const NumberOutOfRange&) {
        LogOutOfRange(key, *it);
    }
}

template <typename T>
std::optional<T> CreateFromJSON(std::string_view text, std::string_view classTag)
{
    std::optional<Json> doc = Parse(text, classTag);
    if (!doc)
        return std::nullopt;
    const ClassTagScope scope(classTag);
    T record{};
    try {
        ReadValue(*doc, record);
    } catch (const std::exception& e) {
        LogWrongFormat(classTag, e.what());
        return std::nullopt;
    }
    return record;
}

} // namespace eng::JsonUtil
