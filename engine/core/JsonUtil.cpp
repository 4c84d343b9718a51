#include "engine/core/JsonUtil.h"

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

std::optional<Json> Parse(std::string_view text, std::string_view classTag)
{
    try {
        return Json::parse(StripNewlines(text));
    } catch (const std::exception& e) {
        LogWrongFormat(classTag, e.what());
        return std::nullopt;
    }
}

} // namespace eng::JsonUtil
