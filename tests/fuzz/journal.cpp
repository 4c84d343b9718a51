// The analytics journal's own files as the next launch finds them: the journal's tail (repaired,
// then continued) and its cursor (what was acknowledged, dropped, and the batch in flight).
// The input is the journal text, then (after the first NUL byte, if any) the cursor text.
// Whatever they hold, the numbers the journal goes on with stay within its bounds, the next line
// gets the next number, and the journal stays within its size bound.
#include "FuzzSupport.h"

#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/local/journal/AnalyticsJournal.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    eng::StaticState::ResetAll();
    fuzz::ClearDataDir();
    const std::string_view input = fuzz::AsText(data, size);
    const size_t split = input.find('\0');
    const std::string dir = eng::Paths::Join(eng::Paths::DataDir(), "analytics");
    std::filesystem::create_directories(dir);
    fuzz::WriteFile(eng::Paths::Join(dir, "app_metrics.jsonl"), input.substr(0, split));
    if (split != std::string_view::npos)
        fuzz::WriteFile(eng::Paths::Join(dir, "app_metrics.sent"), input.substr(split + 1));

    eng::AnalyticsJournal journal;
    if (!journal.Open(dir, "app_metrics"))
        fuzz::Fail("the journal did not open");
    eng::CollectorSettings settings;  // no address: only the bounds apply
    settings.maxBytes = 16UL * 1024;
    journal.SetCollector(settings);
    const int64_t last = journal.LastSequenceNumber();
    const int64_t acked = journal.AcknowledgedSequenceNumber();
    if (last < 0 || last > eng::AnalyticsJournal::MaxSequence || acked < 0 || acked > last)
        fuzz::Fail("continued from seq " + std::to_string(last) + " with " + std::to_string(acked) + " acknowledged");
    if (journal.DroppedCount() < 0)
        fuzz::Fail("a negative count of dropped lines");
    if (last == eng::AnalyticsJournal::MaxSequence)
        return 0;  // used up: nothing more can be written
    if (!journal.Append(R"({"type":"event","event":"x"})"))
        fuzz::Fail("a line could not be appended");
    if (journal.LastSequenceNumber() != last + 1)
        fuzz::Fail("the next line is not numbered " + std::to_string(last + 1));
    if (std::filesystem::file_size(journal.Path()) > settings.maxBytes)
        fuzz::Fail("the journal is over its size bound after a write");
    return 0;
}
