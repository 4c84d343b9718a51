#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What can still be read from one of the game's purchase files (the ledger, the receipt copies) once
// its JSON no longer parses, so that a damaged byte costs the entries it touched and not the record of
// every purchase. Both files are written by nlohmann-json, one entry after another: a ledger entry is a
// flat object (it holds no brace of its own), a receipt copy is a "product": "receipt" pair. Each
// candidate is checked by the JSON parser alone; the caller still checks every field as it would for a
// whole file. Linear in the text, which the caller has read with a bound.
class PurchaseFileSalvage
{
public:
    // Every {...} holding no other brace that parses as an object, in file order, at most `most`.
    static std::vector<nlohmann::json> FlatObjects(std::string_view text, std::size_t most);
    // Every "name": "text" pair of two whole strings, in file order, at most `most`.
    static std::vector<std::pair<std::string, std::string>> StringPairs(std::string_view text, std::size_t most);
    // Moves a damaged file aside (its name gets ".damaged-<time>") and logs why under `tag`.
    static void MoveAside(const std::string& path, const std::string& why, const std::string& tag);
};
