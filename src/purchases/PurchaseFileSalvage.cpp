/*
 * Pulls usable entries out of JSON text that fails to parse as a whole, and renames the broken
 * file out of the way. The two scanners find candidate slices with plain character tests, then
 * leave it to the JSON parser to accept or reject each slice, so damage in one slice does not
 * discard the others.
 */
#include "purchases/PurchaseFileSalvage.h"

#include "engine/core/Log.h"

#include <ctime>
#include <filesystem>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The JSON string that starts at text[at] (a quote), as [at, end) with end past its closing quote;
// false when the text ends first.
bool stringToken(std::string_view text, std::size_t at, std::size_t& end)
{
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // The character after a backslash is passed over unread, so the inner quote in "a\"b"
            // does not end the string.
            ++i;
        } else if (text[i] == '"') {
            end = i + 1;
            return true;
        }
    }
    return false;
}

bool parseString(std::string_view token, std::string& out)
{
    // With exceptions off, a bad token comes back as a discarded value. Parsing also resolves the
    // escapes, so the result is the decoded text.
    const nlohmann::json value = nlohmann::json::parse(token, nullptr, false);
    if (value.is_discarded() || !value.is_string())
        return false;
    out = value.get<std::string>();
    return true;
}

std::size_t skipSpace(std::string_view text, std::size_t i)
{
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

} // namespace

std::vector<nlohmann::json> PurchaseFileSalvage::FlatObjects(std::string_view text, std::size_t most)
{
    std::vector<nlohmann::json> found;
    std::size_t open = std::string_view::npos;
    for (std::size_t i = 0; i < text.size() && found.size() < most; ++i) {
        if (text[i] == '{') {
            // A later opening brace replaces the earlier one: in {"entries":[{"seq":1}]} only
            // {"seq":1} is tried, and the final brace finds nothing open.
            open = i;
        } else if (text[i] == '}' && open != std::string_view::npos) {
            nlohmann::json object = nlohmann::json::parse(text.substr(open, i + 1 - open), nullptr, false);
            if (!object.is_discarded() && object.is_object())
                found.push_back(std::move(object));
            open = std::string_view::npos;
        }
    }
    return found;
}

std::vector<std::pair<std::string, std::string>> PurchaseFileSalvage::StringPairs(std::string_view text,
                                                                                   std::size_t most)
{
    std::vector<std::pair<std::string, std::string>> found;
    std::size_t i = 0;
    while (i < text.size() && found.size() < most) {
        if (text[i] != '"') {
            ++i;
            continue;
        }
        std::size_t nameEnd = 0;
        std::string name;
        if (!stringToken(text, i, nameEnd) || !parseString(text.substr(i, nameEnd - i), name)) {
            ++i;
            continue;
        }
        const std::size_t colon = skipSpace(text, nameEnd);
        // The text's size stands for "no value here" and fails the bounds test below.
        const std::size_t value = colon < text.size() && text[colon] == ':' ? skipSpace(text, colon + 1) : text.size();
        std::size_t valueEnd = 0;
        std::string content;
        if (value < text.size() && text[value] == '"' && stringToken(text, value, valueEnd) &&
            parseString(text.substr(value, valueEnd - value), content)) {
            found.emplace_back(std::move(name), std::move(content));
            // Resuming past the value keeps it from being read as the next name: "a":"b","c":"d"
            // gives a/b and c/d.
            i = valueEnd;
        } else {
            // a name without a text after it (a key of an object, or damage that shifted the quotes):
            // every quote is tried as a start once, so the pairs line up again after the damage
            ++i;
        }
    }
    return found;
}

void PurchaseFileSalvage::MoveAside(const std::string& path, const std::string& why, const std::string& tag)
{
    const std::string aside = path + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::error_code ec;
    // The error_code overload reports a failed rename through ec, which the log line then
    // includes, instead of throwing.
    std::filesystem::rename(path, aside, ec);
    eng::Log::Error("[" + tag + "] damaged " + path + " (" + why + ")" +
                    (ec ? "; could not move it aside: " + ec.message() : "; moved aside to " + aside));
}
