// The salvage reader of damaged preferences files. On any input it must stay inside the text and
// report entries and damage in file order. On a store it did not need to salvage it must find
// exactly the store's entries. And the promise it exists for: the input's entries (those keyed by
// names, as the game's are) written the way the store writes them, then one byte of that file damaged (where and to what, taken from the
// input), must give back every entry the damaged byte did not touch, with its value, and no entry
// the file did not hold.
#include "FuzzSupport.h"

#include "engine/storage/PrefsSalvage.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

using eng::PrefsSalvage;
using json = nlohmann::json;

namespace {

using Entries = std::map<std::string, json>;

bool OurShape(const json& v)
{
    if (!v.is_object() || v.size() != 1)
        return false;
    const std::string& tag = v.begin().key();
    const json& x = v.begin().value();
    return (tag == "i" && x.is_number_integer()) || (tag == "f" && x.is_number()) || (tag == "s" && x.is_string());
}

// The store's keys are names: no JSON punctuation, no control bytes. (A key that starts with a
// brace can close the entry before it when a damaged quote runs into it; no key of ours does.)
bool PlainKey(const std::string& key)
{
    for (const char c : key)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("{}[],:\"\\").find(c) != std::string_view::npos)
            return false;
    return true;
}

Entries LastWins(const PrefsSalvage::Result& r)
{
    Entries out;
    for (const auto& e : r.entries)
        out[e.key] = e.value;
    return out;
}

void CheckOrder(const PrefsSalvage::Result& r, std::size_t size)
{
    std::size_t at = 0;
    for (const auto& e : r.entries) {
        if (e.begin < at || e.end <= e.begin || e.end > size)
            fuzz::Fail("an entry out of order or outside the text");
        at = e.end;
    }
    at = 0;
    for (const auto& d : r.damage) {
        if (d.begin < at || d.end < d.begin || d.end > size)
            fuzz::Fail("damage out of order or outside the text");
        at = d.end;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    const std::string text(fuzz::AsText(data, size));
    const PrefsSalvage::Result found = PrefsSalvage::Read(text);
    CheckOrder(found, text.size());

    // Only a document as a writer would put it down: the JSON reader keeps the last of two equal
    // keys (the first may hold anything) and stops at a NUL after a whole document.
    const json doc = json::parse(text, nullptr, false);
    if (!doc.is_discarded() && (text == doc.dump() || text == doc.dump() + "\n") && doc.is_object() && doc.size() == 3 && doc.contains("format") && doc.contains("version")
        && doc.contains("values") && doc["values"].is_object()) {
        bool ours = true;
        for (const auto& [key, value] : doc["values"].items())
            ours = ours && OurShape(value);
        if (ours && LastWins(found) != doc["values"].get<Entries>())
            fuzz::Fail("a whole store did not read back as its own entries:\n" + text);
    }

    // The entries found, written as the store writes them, then damaged in one byte.
    Entries entries;
    for (const auto& e : found.entries)
        if (OurShape(e.value) && PlainKey(e.key))
            entries[e.key] = e.value;
    if (entries.empty())
        return 0;
    const json store = {{"format", "seekcozy-prefs"}, {"version", 1}, {"values", entries}};
    const std::string file = store.dump() + "\n";
    const PrefsSalvage::Result whole = PrefsSalvage::Read(file);
    if (LastWins(whole) != entries || whole.EntriesMayBeLost())
        fuzz::Fail("a store as the game writes it did not read back whole:\n" + file);

    const std::size_t seed = std::hash<std::string>{}(text);
    const std::size_t at = seed % file.size();
    std::string damaged = file;
    damaged[at] = static_cast<char>((seed >> 20) & 0xff);
    if (damaged == file)
        return 0;
    const PrefsSalvage::Result salvaged = PrefsSalvage::Read(damaged);
    CheckOrder(salvaged, damaged.size());
    auto salvagedHas = [&](const PrefsSalvage::Entry& e) {
        // Looked for among all entries: a damaged key may repeat another's, and which of the two
        // the store keeps is no matter of the reader's.
        for (const auto& s : salvaged.entries)
            if (s.key == e.key && s.value == e.value)
                return true;
        return false;
    };
    for (const auto& e : whole.entries) {
        // The entry itself, the separator before it and the byte after it are what it touches.
        const bool touched = at + 1 >= e.begin && at <= e.end;
        if (!touched && !salvagedHas(e))
            fuzz::Fail("an entry the damage did not touch was lost: \"" + e.key + "\" (damage at " + std::to_string(at)
                       + ")\n" + file);
    }
    for (const auto& e : salvaged.entries) {
        // A damaged byte inside an entry can make another valid entry of it (a digit changed, a
        // key misspelt), and one in the backslashes before a stored text's escaped quote can free
        // that quote to start an entry; anything else must be what the file held.
        bool holdsDamage = e.begin <= at && at < e.end;
        if (at < e.begin) {
            holdsDamage = true;
            for (std::size_t i = at + 1; i < e.begin; ++i)
                holdsDamage = holdsDamage && file[i] == '\\';
        }
        const auto it = entries.find(e.key);
        if (!holdsDamage && (it == entries.end() || it->second != e.value))
            fuzz::Fail("the damaged file gave an entry it never held: \"" + e.key + "\" (damage at " + std::to_string(at)
                       + ")\n" + file);
    }
    return 0;
}
