#pragma once

#include <string>

namespace eng {

// The game only ever opens its store page and its privacy-policy page, so only web and store
// links may leave the app; anything else (file:, javascript:, intent:, custom schemes) is refused.
class UrlPolicy {
public:
    static bool IsAllowed(const std::string& url);
    // The scheme in lower case, without the colon; empty when the text has none.
    static std::string SchemeOf(const std::string& url);
};

}  // namespace eng
