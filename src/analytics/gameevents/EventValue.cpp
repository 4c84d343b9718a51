/*
 * Stores event parameters as a small ordered dictionary and renders single values as text. Set and
 * Find scan the vector from the start, so a key is held once and stays where it was first added.
 */
#include "analytics/gameevents/EventValue.h"

#include <cstdio>
#include <type_traits>

EventParams::EventParams(std::initializer_list<Entry> entries)
{
    for (const Entry& e : entries)
        Set(e.first, e.second);
}

void EventParams::Set(std::string key, EventValue value)
{
    for (Entry& e : mEntries) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    mEntries.emplace_back(std::move(key), std::move(value));
}

// The pointer refers into the vector, so a later Set that adds an entry may leave it dangling.
const EventValue* EventParams::Find(const std::string& key) const
{
    for (const Entry& e : mEntries) {
        if (e.first == key)
            return &e.second;
    }
    return nullptr;
}

namespace {

std::string ShortestReal(double v, const char* format)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

} // namespace

std::string EventValueToString(const EventValue& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, float>)
                return ShortestReal(v, "%.9g");
            else if constexpr (std::is_same_v<T, double>)
                return ShortestReal(v, "%.17g");
            else if constexpr (std::is_same_v<T, DecimalValue>)
                return ShortestReal(v.value, "%.15g");
            else
                return std::to_string(v);
        },
        value);
}
