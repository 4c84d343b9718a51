// Texts the game saved and reads back: dates as tick counts (and the readable dates of settings),
// the cohort groups string ("3;0;12"), the saved reminder schedule, the gift buttons' saved states,
// and the app-metrics journal and state file whose last line the sequence numbers continue from.
// Each input is tried as each of them.
#include "FuzzSupport.h"

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/local/appmetrics/LocalAppMetricsAgent.h"
#include "engine/storage/PlayerPrefs.h"
#include "core/GlobalGameData.h"
#include "retention/GiftsScreen.h"
#include "retention/PushNotifiesSet.h"
#include "retention/PushNotifyManager.h"
#include "retention/SavedNotifies.h"

#include <filesystem>
#include <string>

namespace {

// What the game does with a saved date: calendar fields, arithmetic against now, the log form.
void UseDate(eng::DateTime date)
{
    (void)date.Year();
    (void)date.Month();
    (void)date.Day();
    (void)date.DayOfWeek();
    (void)date.ToString();
    (void)date.Date();
    (void)date.AddSeconds(3600.0).AddDays(-1.0);
    (void)eng::DateTime::TotalSecondsBetween(date, eng::Clock::UtcNow());
    (void)date.ToUnixSeconds();
}

// Tries the text as both saved forms of a date. A tick count must also survive a round trip; a
// readable date is only put to use.
void Dates(std::string_view text)
{
    if (const auto date = eng::DateTime::ParseTicks(text)) {
        if (date->Ticks() < 0 || date->Ticks() > eng::DateTime::MaxTicks)
            fuzz::Fail("ParseTicks accepted a date outside the calendar");
        // Compares two optionals, so a tick string that no longer parses counts as a mismatch just
        // as a different date does.
        if (eng::DateTime::ParseTicks(date->ToTicksString()) != date)
            fuzz::Fail("a tick count does not read back to itself");
        UseDate(*date);
    }
    if (const auto date = eng::DateTime::Parse(text))
        UseDate(*date);
}

void CohortGroups(std::string_view text, int selected, int type)
{
    eng::PlayerPrefs::SetString("quillmoss_tilelace2_cohortmain_availablegroups", text);
    eng::PlayerPrefs::SetInt("quillmoss_seekcozy_cohortmain_selectedgroup", selected);
    eng::PlayerPrefs::SetInt("quillmoss_seekcozy_cohortmain_type", type);
    GlobalGameData::checkAvailableCohortGroups();
    // The selected group is exempt from the range, as it comes from its own setting and not from
    // the string. With selected at -3, a group -3 passes while -4 or 256 fails.
    for (const auto& [group, cohort] : GlobalGameData::AvailableCohortGroups())
        if (group != selected && (group < 0 || group > 255))
            fuzz::Fail("a cohort group outside 0..255 was read from the saved string");
}

// A small reminder plan of the game's shape, to read a saved schedule against.
const PushNotifiesSet& Plan()
{
    // Built on the first call and held by the static pointer from then on, which keeps the
    // returned reference valid for callers. The adjacent literals join into one JSON text.
    static const std::shared_ptr<PushNotifiesSet> plan = PushNotifiesSet::CreateFromJSON(
        R"({"MinMinutesToPushNotify": 10, "DayList1": [{"ID": "d1_evening", "TitleText": "t", "DescriptionText": "d",)"
        R"( "StartTimeHour": 19, "StartTimeMinutes": 30}], "DayList3": [{"ID": "d3_noon", "TitleText": "t",)"
        R"( "DescriptionText": "d", "StartTimeHour": 12, "StartTimeMinutes": 15}]})");
    if (!plan)
        fuzz::Fail("the reminder plan of the target does not load");
    return *plan;
}

void SavedRetention(const std::string& text)
{
    if (const auto saved = SavedNotifies::CreateFromJSON(text)) {
        // The input may be laid out differently from what the writer produces, so the comparison
        // is between the first written text and the one written after reading it back.
        const std::string again = saved->ToJSON();
        const auto back = SavedNotifies::CreateFromJSON(again);
        if (!back || back->ToJSON() != again)
            fuzz::Fail("a saved schedule does not read back to itself");
    }
    (void)PushNotifyManager::BuildNotifiesList(Plan(), text, eng::DateTime::FromDate(2026, 12, 25, 9, 30));
    if (const auto gifts = GiftsScreen::SavedData::CreateFromJSON(text)) {
        const auto back = GiftsScreen::SavedData::CreateFromJSON(gifts->ToJSON());
        if (!back || back->BtnsStates != gifts->BtnsStates)
            fuzz::Fail("the gift buttons' saved states do not read back to themselves");
    }
}

void AppMetricsFiles(std::string_view text)
{
    const std::string dir = eng::Paths::Join(eng::Paths::DataDir(), "analytics");
    std::filesystem::create_directories(dir);
    // Both files are in place before the agent is activated, so the input stands as the journal
    // and state left by an earlier run.
    fuzz::WriteFile(dir + "/app_metrics.jsonl", text);
    fuzz::WriteFile(dir + "/app_metrics_state.json", text);
    eng::LocalAppMetricsAgent agent;
    eng::AppMetricsConfig config;
    config.appVersion = "1.0";
    agent.Activate(config);
    // Taken after Activate and before the report, so opening the files cannot pass for progress.
    // An equal number fails too: from 41 it has to reach 42 or more.
    const int64_t before = agent.LastSequenceNumber();
    agent.ReportEvent("level_start", {{"level", int64_t{3}}});
    agent.SendEventsBuffer();
    if (agent.LastSequenceNumber() <= before)
        fuzz::Fail("the journal's sequence numbers did not move forward after a report");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    // The fuzzer runs many inputs in one process. Without clearing statics and files, a result
    // could depend on the input before it.
    eng::StaticState::ResetAll();
    fuzz::ClearDataDir();
    const std::string_view text = fuzz::AsText(data, size);
    Dates(text);
    // Going through int8_t lets a byte give a negative setting: 0xFF becomes -1. The bytes stay
    // part of the text as well, so "3;0;12" runs with selected 51 and type 59, the codes of its
    // first two characters.
    const int selected = size > 0 ? static_cast<int8_t>(data[0]) : 0;
    const int type = size > 1 ? static_cast<int8_t>(data[1]) : -1;
    CohortGroups(text, selected, type);
    SavedRetention(std::string(text));
    AppMetricsFiles(text);
    return 0;
}
