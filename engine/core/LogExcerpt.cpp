/*
 * Cuts outside text to a byte limit and escapes it, either from the start or around an offset.
 */
#include "engine/core/LogExcerpt.h"

#include <algorithm>

namespace eng {

std::string LogExcerpt(std::string_view text, std::size_t maxBytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // The limit applies to source bytes, so 64 unprintable bytes still grow to 256 characters.
    const std::string_view shown = text.substr(0, maxBytes);
    std::string out;
    out.reserve(shown.size() + 8);
    for (const char c : shown) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and index outside kHex.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b >= 0x20 && b < 0x7f) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xf];
        }
    }
    if (shown.size() < text.size())
        out += "...";
    return out;
}

std::string LogExcerptAround(std::string_view text, std::size_t at, std::size_t maxBytes)
{
    at = std::min(at, text.size());
    // With at = 100 and maxBytes = 64 the excerpt starts at 68 and covers bytes 68 to 131.
    const std::size_t start = at > maxBytes / 2 ? at - maxBytes / 2 : 0;
    std::string out = start > 0 ? "..." : "";
    return out + LogExcerpt(text.substr(start), maxBytes);
}

} // namespace eng
