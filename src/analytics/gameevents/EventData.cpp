#include "analytics/gameevents/EventData.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <type_traits>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool KeepsCase(const std::string& loweredKey)
{
    return loweredKey == "receipt_number" || loweredKey == "receipt_encoded";
}

EventParams Normalised(const EventParams& source, bool receiptKeysKeepCase)
{
    EventParams out;
    for (const auto& [key, value] : source) {
        std::string lowerKey = Lower(key);
        if (const auto* text = std::get_if<std::string>(&value); text && !(receiptKeysKeepCase && KeepsCase(lowerKey)))
            out.Set(std::move(lowerKey), Lower(*text));
        else
            out.Set(std::move(lowerKey), value);
    }
    return out;
}

std::string ToJsonObject(const EventParams& params)
{
    if (params.empty())
        return {};
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        std::visit(
            [&obj, &key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, DecimalValue>)
                    obj[key] = v.value;
                else
                    obj[key] = v;
            },
            value);
    }
    return obj.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

EventData::EventData(GameEventsNames eventName, const EventParams& parameters)
    : EventName(eventName), Parameters(Normalised(parameters, true))
{
}

void EventData::AddAdditionalParams(const EventParams& parameters)
{
    AdditionalParams = Normalised(parameters, false);
}

std::string EventData::GetJson() const
{
    return "{\"EventName\":\"" + std::string(GameEventsNamesName(EventName)) + "\",\"Params\":" + ToJsonObject(Parameters) +
           ",\"AdditionalParams\":" + ToJsonObject(AdditionalParams) + "}";
}
