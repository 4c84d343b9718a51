#pragma once

#include "retention/SavedNotify.h"

#include <optional>
#include <string>
#include <vector>

// The last handed-over plan, kept in "savedata_scheduled_dates" to carry the weekly rhythm.
struct SavedNotifies {
    std::vector<SavedNotify> SavedNotifiesList;

    std::string ToJSON() const;
    // None (logged as the manager's format error) when the text does not parse.
    static std::optional<SavedNotifies> CreateFromJSON(const std::string& text);
};
