#pragma once

#include <string>

namespace eng {

class AnalyticsJournal;

// The local attribution SDK's own side. Events sent while it is started and tracking are written as
// JSON lines to <data dir>/analytics/attribution.jsonl ({"seq":..,"timestamp":..,"event":name,
// "values":{..}}) and posted to the collector while tracking runs. Its device id is made once and kept
// in the data folder. It takes a developer key of 22 letters or digits.
class LocalAttributionControls {
public:
    static bool IsValidDevKey(const std::string& key);
    static AnalyticsJournal& Journal();
    static void Reset();
};

}  // namespace eng
