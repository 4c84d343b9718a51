/*
 * Turns a game event into calls on the app-metrics agent. An event first passes the forwarding
 * filter, then its own and the common parameters are merged into one set, which becomes either a
 * revenue report or a named event. Values take the SDK's form only in the last step, so the price
 * and currency lookups still see the game's own types. Reports made before activation wait in the
 * agent's buffer, so nothing here checks whether the SDK is initialised.
 */
#include "analytics/AppMetricsManager.h"

#include "analytics/AppMetricsLifeCycleModule.h"

#include "engine/core/FloatChars.h"
#include "engine/core/Log.h"
#include "engine/sdk/appmetrics/AppMetricsAgent.h"

#include <charconv>
#include <system_error>
#include <type_traits>

namespace {

// The double nearest to the shortest decimal that reads back as this float.
double DecimalOf(float value)
{
    return eng::FloatChars::ShortestDecimalOf(value);
}

// The order of the branches matters: float is tested before the general floating-point case,
// because a plain cast would widen 0.99f to 0.9900000095367432. What is left at the end is
// integral and is widened to 64 bits.
eng::AppMetricsValue ToSdkValue(const EventValue& value)
{
    return std::visit(
        [](const auto& v) -> eng::AppMetricsValue {
            using T = std::decay_t<decltype(v)>;
            // A bool has to be caught here, otherwise the last branch would turn true into the
            // integer 1.
            if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>)
                return v;
            else if constexpr (std::is_same_v<T, DecimalValue>)
                return v.value;
            else if constexpr (std::is_same_v<T, float>)
                return DecimalOf(v);
            else if constexpr (std::is_floating_point_v<T>)
                return static_cast<double>(v);
            else
                return static_cast<int64_t>(v);
        },
        value);
}

// An absent key (null), a text and a bool all give no number; a price passed as the text "0.99" is
// not parsed.
std::optional<double> NumberOf(const EventValue* value)
{
    if (!value)
        return std::nullopt;
    return std::visit(
        [](const auto& v) -> std::optional<double> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, DecimalValue>)
                return v.value;
            else if constexpr (std::is_same_v<T, float>)
                return DecimalOf(v);
            else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
                return static_cast<double>(v);
            else
                return std::nullopt;
        },
        *value);
}

} // namespace

void AppMetricsManager::SendEvent(GameEventsNames eventName, const EventParams& parameters,
                                  const EventParams& additionalParameters)
{
    sendEvent(eventName, parameters, additionalParameters);
}

// Forwarding is the default, so a newly added event name reaches the SDK unless it is listed here.
bool AppMetricsManager::IsForwarded(GameEventsNames eventName)
{
    switch (eventName) {
    case GameEventsNames::game_started:
    case GameEventsNames::activity:
    case GameEventsNames::session:
    case GameEventsNames::user_props_debug: return false;
    default: return true;
    }
}

bool AppMetricsManager::FlushesBuffer(GameEventsNames eventName)
{
    switch (eventName) {
    case GameEventsNames::level_start:
    case GameEventsNames::level_finish:
    case GameEventsNames::tutorial_complete_step:
    case GameEventsNames::ab_group_main: return true;
    default: return false;
    }
}

eng::AppMetricsParams AppMetricsManager::ToSdkParams(const EventParams& parameters)
{
    eng::AppMetricsParams sdkParams;
    sdkParams.reserve(parameters.size());
    for (const auto& [key, value] : parameters)
        sdkParams.emplace_back(key, ToSdkValue(value));
    return sdkParams;
}

EventParams AppMetricsManager::Merge(const EventParams& parameters, const EventParams& additionalParameters)
{
    EventParams merged = parameters;
    for (const auto& [key, value] : additionalParameters) {
        // On a key clash the event's value stays: level=5 in the event and level=4 in the common
        // set give level=5.
        if (!merged.Contains(key))
            merged.Set(key, value);
    }
    return merged;
}

void AppMetricsManager::sendEvent(GameEventsNames eventName, const EventParams& parameters,
                                  const EventParams& additionalParameters)
{
    if (!IsForwarded(eventName))
        return;
    eng::AppMetricsAgent& agent = AppMetricsLifeCycleModule::Instance();
    const EventParams merged = Merge(parameters, additionalParameters);
    if (eventName == GameEventsNames::app_revenue) {
        const std::optional<double> price = NumberOf(merged.Find("price"));
        const EventValue* currency = merged.Find("currency");
        if (!price) {
            eng::Log::Error("[AppMetricsManager::sendEvent] app_revenue without a price is not reported");
        } else {
            // A missing or non-text currency does not stop the report; it goes out with an empty
            // currency.
            const std::string* text = currency ? std::get_if<std::string>(currency) : nullptr;
            // The time, level, coins and cohort of the purchase go with it, as on every event.
            EventParams context;
            // Price and currency are left out of the context because they travel as arguments of
            // their own.
            for (const auto& [key, value] : merged)
                if (key != "price" && key != "currency")
                    context.Set(key, value);
            agent.ReportRevenue(*price, text ? *text : std::string(), ToSdkParams(context));
        }
    } else {
        agent.ReportEvent(std::string(GameEventsNamesName(eventName)), ToSdkParams(merged));
    }
    // The flush comes after the report, so the event that asked for it is part of what is sent.
    if (FlushesBuffer(eventName))
        agent.SendEventsBuffer();
}
