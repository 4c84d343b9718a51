#pragma once

// Field readers for the game's JSON records (include from .cpp files only). A key that is
// absent keeps the record's default; a key of the wrong type throws, which the record's
// parser turns into its "Wrong json format" error.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace jsonread {

template <typename T>
void Field(const nlohmann::json& j, const char* key, T& out)
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return;
    out = it->template get<T>();
}

template <typename T, typename ReadOne>
void List(const nlohmann::json& j, const char* key, std::vector<T>& out, ReadOne readOne)
{
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return;
    if (!it->is_array())
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not an array", nullptr);
    out.clear();
    for (const auto& item : *it) {
        T value{};
        readOne(item, value);
        out.push_back(std::move(value));
    }
}

// Every newline character removed, as the game's documents are read.
inline std::string StripNewlines(std::string text)
{
    std::erase(text, '\n');
    return text;
}

} // namespace jsonread
