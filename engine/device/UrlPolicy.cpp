#include "engine/device/UrlPolicy.h"

#include <cctype>

namespace eng {

std::string UrlPolicy::SchemeOf(const std::string& url)
{
    std::string scheme;
    for (size_t i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':') return scheme;
        const bool ok = (std::isalpha(static_cast<unsigned char>(c)) != 0) ||
                        (!scheme.empty() &&
                         ((std::isdigit(static_cast<unsigned char>(c)) != 0) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return {};
}

bool UrlPolicy::IsAllowed(const std::string& url)
{
    // Control characters could smuggle a second command line or header into the opener.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    const std::string scheme = SchemeOf(url);
    if (scheme == "market") return url.size() > 7;
    if (scheme != "http" && scheme != "https") return false;
    // A web link needs a host: "https://x...".
    const size_t colon = url.find(':');
    return url.compare(colon + 1, 2, "//") == 0 && url.size() > colon + 3;
}

}  // namespace eng
