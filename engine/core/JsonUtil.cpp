/*
 * Turns raw text into a JSON document and words the log lines for records that cannot be read.
 * Parse converts parser exceptions into an empty optional, so its callers test the result instead
 * of catching. The tag in LogOutOfRange comes from a per-thread variable that ClassTagScope sets
 * and puts back.
 */
#include "engine/core/JsonUtil.h"

#include "engine/core/LogExcerpt.h"

namespace eng::JsonUtil {

std::string StripNewlines(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\n' && c != '\r')
            out += c;
    return out;
}

void LogWrongFormat(std::string_view classTag, std::string_view detail)
{
    Log::Error("[" + std::string(classTag) + "::CreateFromJSON] Wrong json format!!!");
    if (!detail.empty())
        Log::Debug("[" + std::string(classTag) + "::CreateFromJSON] " + std::string(detail));
}

namespace {
// A view, not a copy: the text given to ClassTagScope must outlive the scope.
thread_local std::string_view t_classTag = "JsonUtil";
}

std::string_view CurrentClassTag() { return t_classTag; }

// Keeping the previous tag lets scopes nest; they must end in reverse order, as locals do.
ClassTagScope::ClassTagScope(std::string_view tag) : mPrevious(t_classTag) { t_classTag = tag; }
ClassTagScope::~ClassTagScope() { t_classTag = mPrevious; }

void LogOutOfRange(const char* key, const Json& value)
{
    Log::Error("[" + std::string(t_classTag) + "::CreateFromJSON] \"" + LogExcerpt(key) + "\" is out of range ("
               + LogExcerpt(value.dump(), 32) + "); the default is kept");
}

std::optional<Json> Parse(std::string_view text, std::string_view classTag)
{
    const std::string stripped = StripNewlines(text);
    try {
        return Json::parse(stripped);
    } catch (const Json::parse_error& e) {
        // The parser's own message quotes the whole token it stopped in, raw; a short escaped
        // excerpt of the spot is enough.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        // e.byte counts from 1, so a stop at byte 5 centres the excerpt on offset 4 of the
        // stripped text.
        LogWrongFormat(classTag, "not JSON at byte " + std::to_string(e.byte) + " near \"" + LogExcerptAround(stripped, at) + "\"");
        return std::nullopt;
    } catch (const std::exception& e) {
        LogWrongFormat(classTag, LogExcerpt(e.what(), 200));
        return std::nullopt;
    }
}

} // namespace eng::JsonUtil
