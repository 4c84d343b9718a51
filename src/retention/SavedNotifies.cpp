#include "retention/SavedNotifies.h"

#include "engine/core/JsonUtil.h"

using eng::JsonUtil::Json;
using eng::JsonUtil::Read;

// Found by the record reader through argument-dependent lookup, so at the records' own scope.
void FromJson(const Json& j, SavedNotify& s)
{
    Read(j, "Ticks", s.Ticks);
    Read(j, "ID", s.ID);
    Read(j, "Day", s.Day);
}
void FromJson(const Json& j, SavedNotifies& s) { Read(j, "SavedNotifiesList", s.SavedNotifiesList); }

std::string SavedNotifies::ToJSON() const
{
    // Written by hand so the fields keep their order: Ticks, ID, Day.
    std::string out = "{\"SavedNotifiesList\":[";
    for (size_t i = 0; i < SavedNotifiesList.size(); ++i) {
        const SavedNotify& s = SavedNotifiesList[i];
        if (i)
            out += ',';
        out += "{\"Ticks\":" + std::to_string(s.Ticks) + ",\"ID\":" + Json(s.ID).dump() +
               ",\"Day\":" + std::to_string(s.Day) + "}";
    }
    out += "]}";
    return out;
}

std::optional<SavedNotifies> SavedNotifies::CreateFromJSON(const std::string& text)
{
    return eng::JsonUtil::CreateFromJSON<SavedNotifies>(text, "PushNotifyManager");
}
