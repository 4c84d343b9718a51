#pragma once
// Reads what can still be read from a preferences file that no longer parses: every whole entry
// ("key":{"i"|"f"|"s":value}, a number or a text) before and after the damage, so one bad byte costs the entries it
// touched and not the file. The file is written compactly with one entry after another, and no
// raw quote ever stands inside a stored text, so an entry can be found again at any quote; each
// candidate is checked by the JSON parser itself, and kept only when the next byte is one that can
// follow an entry (a comma, the closing brace, the end of the text), so a cut that leaves a number
// short is not taken for the number.
// Linear in the text; nothing is allocated beyond the entries found.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class PrefsSalvage {
public:
    struct Entry {
        std::string key;
        nlohmann::json value; // the one-value object, still to be checked for its type
        std::size_t begin = 0; // the entry's bytes in the text: [begin, end)
        std::size_t end = 0;
    };
    // Bytes between entries that are neither the document's own frame nor a separator: where the
    // damage is. `mayHoldEntries` is false for a damaged frame (the start of the document before
    // its first entry can be rewritten without losing any).
    struct Damage {
        std::size_t begin = 0;
        std::size_t end = 0;
        bool mayHoldEntries = true;
    };
    struct Result {
        std::vector<Entry> entries; // in file order; a key found twice is kept twice
        std::vector<Damage> damage;
        bool EntriesMayBeLost() const;
    };

    static Result Read(std::string_view text);
};

} // namespace eng
