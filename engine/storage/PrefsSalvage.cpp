#include "engine/storage/PrefsSalvage.h"

#include <optional>

namespace eng {
namespace {

constexpr std::string_view kFrameStart = R"({"format":"seekcozy-prefs",)";
constexpr std::string_view kValuesStart = R"("values":{)";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

class Cursor {
public:
    Cursor(std::string_view text, std::size_t at) : mText(text), mAt(at) {}

    std::size_t at() const { return mAt; }
    void SkipSpace()
    {
        while (mAt < mText.size() && IsSpace(mText[mAt]))
            ++mAt;
    }
    bool Take(char c)
    {
        SkipSpace();
        if (mAt >= mText.size() || mText[mAt] != c)
            return false;
        ++mAt;
        return true;
    }
    // A JSON string's extent; its escapes and its UTF-8 are left to the parser.
    bool String()
    {
        SkipSpace();
        if (mAt >= mText.size() || mText[mAt] != '"')
            return false;
        for (std::size_t i = mAt + 1; i < mText.size(); ++i) {
            const auto c = static_cast<unsigned char>(mText[i]);
            if (c == '"') {
                mAt = i + 1;
                return true;
            }
            if (c < 0x20)
                return false; // a raw control byte (a NUL in a key) is never inside a string we wrote
            if (c == '\\')
                ++i;
        }
        return false;
    }
    bool Number()
    {
        SkipSpace();
        const std::size_t start = mAt;
        while (mAt < mText.size() && (std::string_view("0123456789+-.eE").find(mText[mAt]) != std::string_view::npos))
            ++mAt;
        return mAt > start;
    }
    // What may follow a whole entry: the next one's comma, the closing brace, or the end of a cut file.
    bool AtEntryEnd()
    {
        SkipSpace();
        return mAt >= mText.size() || mText[mAt] == ',' || mText[mAt] == '}';
    }

private:
    std::string_view mText;
    std::size_t mAt;
};

std::optional<PrefsSalvage::Entry> EntryAt(std::string_view text, std::size_t quote)
{
    Cursor c(text, quote);
    if (!c.String() || !c.Take(':') || !c.Take('{'))
        return std::nullopt;
    // The value's tag is one of three letters; taking any string there would let a damaged tag
    // run on into the next entry and swallow it.
    c.SkipSpace();
    const std::size_t tag = c.at();
    if (tag + 3 > text.size() || text[tag] != '"' || text[tag + 2] != '"'
        || std::string_view("ifs").find(text[tag + 1]) == std::string_view::npos)
        return std::nullopt;
    if (!c.String() || !c.Take(':'))
        return std::nullopt;
    c.SkipSpace();
    if (c.at() < text.size() && text[c.at()] == '"' ? !c.String() : !c.Number())
        return std::nullopt;
    if (!c.Take('}'))
        return std::nullopt;
    const std::size_t end = c.at();
    if (!c.AtEntryEnd())
        return std::nullopt;
    std::string object;
    object.reserve(end - quote + 2);
    object += '{';
    object.append(text.substr(quote, end - quote));
    object += '}';
    nlohmann::json parsed = nlohmann::json::parse(object, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || parsed.size() != 1)
        return std::nullopt;
    auto it = parsed.begin();
    return PrefsSalvage::Entry{it.key(), std::move(it.value()), quote, end};
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Takes `"version":<digits>` off the front of s.
bool TakeVersion(std::string_view& s)
{
    constexpr std::string_view kVersion = R"("version":)";
    if (s.substr(0, kVersion.size()) != kVersion)
        return false;
    std::size_t digits = kVersion.size();
    while (digits < s.size() && s[digits] >= '0' && s[digits] <= '9')
        ++digits;
    if (digits == kVersion.size())
        return false;
    s.remove_prefix(digits);
    return true;
}

// The bytes before the first entry: the frame's start ({"format":"seekcozy-prefs", the version
// when it comes first) and "values":{, nothing else.
void CheckStart(std::string_view text, std::size_t end, std::vector<PrefsSalvage::Damage>& damage)
{
    const std::string_view head = text.substr(0, end);
    const std::size_t values = head.rfind(kValuesStart);
    if (values == std::string_view::npos) {
        damage.push_back({0, end, true});
        return;
    }
    const std::size_t afterValues = values + kValuesStart.size();
    std::string_view frame = Trimmed(head.substr(0, values));
    bool frameIntact = frame.substr(0, kFrameStart.size()) == kFrameStart;
    if (frameIntact) {
        frame.remove_prefix(kFrameStart.size());
        if (TakeVersion(frame))
            frameIntact = frame == ",";
        else
            frameIntact = frame.empty();
    }
    if (!frameIntact)
        damage.push_back({0, values, false});
    if (!Trimmed(head.substr(afterValues)).empty())
        damage.push_back({afterValues, end, true});
}

// The bytes after the last entry: the values' closing brace, the version when it comes last, and
// the frame's closing brace. Anything else (a cut file included) may have held entries.
bool EndIntact(std::string_view tail)
{
    tail = Trimmed(tail);
    if (tail.substr(0, 1) != "}")
        return false;
    tail.remove_prefix(1);
    if (tail.substr(0, 1) == ",") {
        tail.remove_prefix(1);
        if (!TakeVersion(tail))
            return false;
    }
    return tail == "}";
}

} // namespace

bool PrefsSalvage::Result::EntriesMayBeLost() const
{
    for (const Damage& d : damage)
        if (d.mayHoldEntries)
            return true;
    return false;
}

PrefsSalvage::Result PrefsSalvage::Read(std::string_view text)
{
    Result result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t quote = text.find('"', pos);
        if (quote == std::string_view::npos)
            break;
        // A quote after an odd run of backslashes is part of a stored text, never an entry's start.
        std::size_t backslashes = 0;
        while (backslashes < quote - pos && text[quote - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 1) {
            pos = quote + 1;
            continue;
        }
        if (std::optional<Entry> entry = EntryAt(text, quote)) {
            pos = entry->end;
            result.entries.push_back(std::move(*entry));
        } else {
            pos = quote + 1;
        }
    }

    if (result.entries.empty()) {
        result.damage.push_back({0, text.size(), true});
        return result;
    }
    CheckStart(text, result.entries.front().begin, result.damage);
    for (std::size_t i = 1; i < result.entries.size(); ++i) {
        const std::size_t from = result.entries[i - 1].end;
        const std::size_t to = result.entries[i].begin;
        if (Trimmed(text.substr(from, to - from)) != ",")
            result.damage.push_back({from, to, true});
    }
    const std::size_t last = result.entries.back().end;
    if (!EndIntact(text.substr(last)))
        result.damage.push_back({last, text.size(), true});
    return result;
}

} // namespace eng
