/*
 * Normalises the parameters of a game event when they are stored and writes them out as JSON-style
 * text on request. Keys and text values are lower-cased, except that the main set keeps the case
 * of two receipt values. GetJson works on the stored sets and replaces device identifiers with a
 * placeholder. The checks on key names rely on the keys having been lower-cased by then.
 */
#include "analytics/gameevents/EventData.h"

#include <nlohmann/json.hpp>

#include <type_traits>

namespace {

// Simple lower-case mapping of one code point for the Latin, Greek, Cyrillic and Armenian letters
// and the full-width Latin capitals; every other code point stays as it is.
char32_t LowerCodePoint(char32_t c)
{
    // For blocks where capitals and small letters alternate. The offset is counted from first,
    // which must be a capital: with first 0x100, 0x100 matches and becomes 0x101, while 0x101 does
    // not match and stays.
    auto evenToOdd = [c](char32_t first, char32_t last) { return c >= first && c <= last && (c - first) % 2 == 0; };
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    // 0xD7 is the multiplication sign, which has no case although it lies among the capitals.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    if (c == 0x130)
        return U'i';
    if (c == 0x178)
        return 0xFF;
    if (evenToOdd(0x100, 0x12F) || evenToOdd(0x132, 0x137) || evenToOdd(0x14A, 0x177))
        return c + 1;
    // From here the capitals sit on odd code points: 0x139 becomes 0x13A.
    if (c >= 0x139 && c <= 0x148 && (c - 0x139) % 2 == 0)
        return c + 1;
    if (c >= 0x179 && c <= 0x17E && (c - 0x179) % 2 == 0)
        return c + 1;
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return c + 37;
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return c + 63;
    // 0x3A2 is skipped because no letter is assigned there.
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB))
        return c + 32;
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    if (evenToOdd(0x460, 0x481) || evenToOdd(0x48A, 0x4BF) || evenToOdd(0x4D0, 0x52F))
        return c + 1;
    // This letter's small form stands at the end of the run, after the pairs that start at 0x4C1.
    if (c == 0x4C0)
        return 0x4CF;
    if (c >= 0x4C1 && c <= 0x4CE && (c - 0x4C1) % 2 == 0)
        return c + 1;
    if (c >= 0x531 && c <= 0x556)
        return c + 48;
    if (c == 0x1E9E)
        return 0xDF;
    if (evenToOdd(0x1E00, 0x1E95) || evenToOdd(0x1EA0, 0x1EFF))
        return c + 1;
    if (c >= 0xFF21 && c <= 0xFF3A)
        return c + 32;
    return c;
}

// Writes at most three bytes, so c must be below 0x10000, which holds for what Lower decodes. For
// example, 0x451 becomes D1 91.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Lower-cases UTF-8 text. Only one- to three-byte sequences hold letters that change; longer
// sequences and bytes that are not valid UTF-8 are copied unchanged.
std::string Lower(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        // Tests the bound before reading, so a sequence cut off at the end of the text falls
        // through to the plain copy.
        auto cont = [&text](size_t at) {
            return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
        };
        if (b0 < 0x80) {
            out += static_cast<char>(LowerCodePoint(b0));
            ++i;
        } else if (b0 >= 0xC2 && b0 <= 0xDF && cont(i + 1)) {
            // Lead bytes start at C2 because C0 and C1 could only begin overlong forms. D0 81
            // decodes to 0x401, is lowered to 0x451 and is written as D1 91.
            const char32_t c = (char32_t(b0 & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            AppendUtf8(out, LowerCodePoint(c));
            i += 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF && cont(i + 1) && cont(i + 2)) {
            const char32_t c = (char32_t(b0 & 0x0F) << 12) |
                               (char32_t(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                               (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) { // overlong or a surrogate: not text
                // Only the lead byte is copied; the continuation bytes after it then pass through
                // the last branch one by one.
                out += text[i];
                ++i;
                continue;
            }
            AppendUtf8(out, LowerCodePoint(c));
            i += 3;
        } else {
            // Four-byte sequences also come through here a byte at a time, which leaves them
            // intact.
            out += text[i];
            ++i;
        }
    }
    return out;
}

bool KeepsCase(const std::string& loweredKey)
{
    return loweredKey == "receipt_number" || loweredKey == "receipt_encoded";
}

// Returns a normalised copy and leaves the source alone. Keys that differ only in case reach Set
// as the same key.
EventParams Normalised(const EventParams& source, bool receiptKeysKeepCase)
{
    EventParams out;
    for (const auto& [key, value] : source) {
        std::string lowerKey = Lower(key);
        // Numbers and other non-text values take the else branch unchanged, as do the exempt
        // receipt values; their keys are lower-cased all the same.
        if (const auto* text = std::get_if<std::string>(&value); text && !(receiptKeysKeepCase && KeepsCase(lowerKey)))
            out.Set(std::move(lowerKey), Lower(*text));
        else
            out.Set(std::move(lowerKey), value);
    }
    return out;
}

// The debug text goes to the log, which a player (or a bug report) can read: an identifier of the
// device has no place there, whatever event carries it.
bool IdentifiesTheDevice(const std::string& loweredKey)
{
    // Matches anywhere in the key, so a key such as "old_device_id_2" is hidden too.
    return loweredKey.find("device_id") != std::string::npos || loweredKey.find("advertising_id") != std::string::npos;
}

std::string ToJsonObject(const EventParams& params)
{
    if (params.empty())
        return {};
    // The ordered variant keeps the parameters in the order they are visited; the plain json type
    // would sort them by key.
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    for (const auto& entry : params) {
        const auto& key = entry.first;
        if (IdentifiesTheDevice(key)) {
            obj[key] = "(hidden)";
            continue;
        }
        std::visit(
            [&obj, &key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // DecimalValue is a wrapper, so its inner value is written; the other alternatives
                // are assigned to the JSON value directly.
                if constexpr (std::is_same_v<T, DecimalValue>)
                    obj[key] = v.value;
                else
                    obj[key] = v;
            },
            entry.second);
    }
    // An indent of -1 gives a single line. The replace handler matters because Lower lets invalid
    // UTF-8 bytes through, and the default handler would throw on them.
    return obj.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

EventData::EventData(GameEventsNames eventName, const EventParams& parameters)
    : EventName(eventName), Parameters(Normalised(parameters, true))
{
}

void EventData::AddAdditionalParams(const EventParams& parameters)
{
    // Replaces the earlier additional set rather than merging with it. Passing false means receipt
    // values are lower-cased here too.
    AdditionalParams = Normalised(parameters, false);
}

std::string EventData::GetJson() const
{
    // The event name is inserted without escaping, so it must contain no quotes or backslashes.
    return "{\"EventName\":\"" + std::string(GameEventsNamesName(EventName)) + "\",\"Params\":" + ToJsonObject(Parameters) +
           ",\"AdditionalParams\":" + ToJsonObject(AdditionalParams) + "}";
}
