#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A money amount that travels as a decimal (only the revenue price).
struct DecimalValue
{
    double value = 0.0;
    bool operator==(const DecimalValue&) const = default;
};

// One parameter value of a game event.
using EventValue = std::variant<int32_t, int64_t, float, DecimalValue, bool, double, std::string>;

// A string-keyed dictionary that keeps the order in which entries were added.
class EventParams
{
public:
    using Entry = std::pair<std::string, EventValue>;

    EventParams() = default;
    EventParams(std::initializer_list<Entry> entries);

    // Adds the entry, or replaces the value of an existing key in place.
    void Set(std::string key, EventValue value);
    const EventValue* Find(const std::string& key) const;
    bool Contains(const std::string& key) const { return Find(key) != nullptr; }

    size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    auto begin() const { return mEntries.begin(); }
    auto end() const { return mEntries.end(); }
    const Entry& operator[](size_t i) const { return mEntries[i]; }

private:
    std::vector<Entry> mEntries;
};

// The text of a value as the debug log and the sinks print it.
std::string EventValueToString(const EventValue& value);
