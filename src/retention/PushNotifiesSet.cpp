/*
 * Turns the JSON text of the weekly plan into seven day lists, dropping unusable reminders one by
 * one. Load fetches the text and passes it to CreateFromJSON, which fills the lists through
 * ReadDay, where each reminder is checked. Text that is not a JSON object gives null, and Load
 * turns that, like a missing text, into a plan with empty lists.
 */
#include "retention/PushNotifiesSet.h"

#include "engine/core/JsonUtil.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

using eng::JsonUtil::Json;
using eng::JsonUtil::Read;

namespace {

void FromJson(const Json& j, PushNotify& p)
{
    Read(j, "ID", p.ID);
    Read(j, "TitleText", p.TitleText);
    Read(j, "DescriptionText", p.DescriptionText);
    Read(j, "StartTimeHour", p.StartTimeHour);
    Read(j, "StartTimeMinutes", p.StartTimeMinutes);
}

// A damaged reminder costs that reminder, not the day or the plan.
std::vector<PushNotify> ReadDay(const Json& doc, const std::string& key)
{
    std::vector<PushNotify> list;
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_array())
        return list;
    for (const Json& row : *it) {
        PushNotify p;
        try {
            // The throw lands in the handler below, so a row of the wrong kind is logged and
            // skipped just like one with an unreadable field.
            if (!row.is_object())
                throw std::runtime_error("not an object");
            FromJson(row, p);
        } catch (const std::exception& e) {
            eng::Log::Error("[PushNotifiesSet::CreateFromJSON] a reminder of " + key + " is dropped: " + e.what());
            continue;
        }
        // These ranges keep the fire time inside its own day: an hour of 24 added to midnight
        // would land on the next day.
        if (p.ID.empty() || p.StartTimeHour < 0 || p.StartTimeHour > 23 || p.StartTimeMinutes < 0 ||
            p.StartTimeMinutes > 59) {
            eng::Log::Error("[PushNotifiesSet::CreateFromJSON] reminder \"" + p.ID + "\" of " + key +
                            " is dropped: no id or a time of day out of range");
            continue;
        }
        list.push_back(std::move(p));
    }
    return list;
}

} // namespace

const std::vector<PushNotify>& PushNotifiesSet::DayList(int dayIndex) const
{
    // Static, so the reference returned for an index outside 0..6 stays valid after the call.
    static const std::vector<PushNotify> kNone;
    switch (dayIndex) {
    case 0: return DayList1;
    case 1: return DayList2;
    case 2: return DayList3;
    case 3: return DayList4;
    case 4: return DayList5;
    case 5: return DayList6;
    case 6: return DayList7;
    default: return kNone;
    }
}

std::shared_ptr<PushNotifiesSet> PushNotifiesSet::CreateFromJSON(const std::string& text)
{
    std::optional<Json> doc = eng::JsonUtil::Parse(text, "PushNotifiesSet");
    if (!doc || !doc->is_object()) {
        if (doc)
            eng::JsonUtil::LogWrongFormat("PushNotifiesSet", "not an object");
        return nullptr;
    }
    auto set = std::make_shared<PushNotifiesSet>();
    try {
        Read(*doc, "MinMinutesToPushNotify", set->MinMinutesToPushNotify);
    } catch (const std::exception&) {
        eng::Log::Error("[PushNotifiesSet::CreateFromJSON] MinMinutesToPushNotify is not a number; 10 is used");
    }
    // The order ties slots to keys: slot 0 is filled from "DayList1" and slot 6 from "DayList7". A
    // key that is absent or not an array leaves its day empty.
    std::vector<PushNotify>* days[] = {&set->DayList1, &set->DayList2, &set->DayList3, &set->DayList4,
                                       &set->DayList5, &set->DayList6, &set->DayList7};
    for (int i = 0; i < kDays; ++i)
        *days[i] = ReadDay(*doc, "DayList" + std::to_string(i + 1));
    return set;
}

PushNotifiesSet PushNotifiesSet::Load()
{
    const std::optional<std::string> text = eng::Resources::LoadText(kResourcePath);
    std::shared_ptr<PushNotifiesSet> set = text ? CreateFromJSON(*text) : nullptr;
    if (!set) {
        eng::Log::Error("[PushNotifiesSet::Load] no reminder plan; no weekly reminders will be sent");
        return PushNotifiesSet{};
    }
    return *set;
}
