/*
 * Gives tests an isolated process state and a way to see which analytics events were sent.
 * CoreTest resets the static stores, then points the paths, preferences, clock and random
 * generator at known values. EventsHarness connects a real events manager to a sink that records
 * what it is given, and Deliver flushes the queue into that sink. A test that resets static state
 * midway has to set the folders and build the harness again, as CoreTest does nothing between
 * SetUp and TearDown.
 */
#pragma once

// A clean process state for every test: static stores reset, a fresh data folder, and a content
// folder of the test's own (written file by file) unless the test asks for the game's content.

#include "engine/core/Clock.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class CoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        mDataDir = eng::Paths::UseTemporaryDataDir();
        mContentDir = (std::filesystem::path(mDataDir) / "fixture_content").string();
        std::filesystem::create_directories(mContentDir + "/resources");
        eng::Paths::SetContentDir(mContentDir);
        // Comes after the folder change so that the preferences belong to the new data folder and
        // not to the previous test's.
        eng::PlayerPrefs::Reload();
        eng::Clock::SetOverride(eng::DateTime::FromDate(2026, 3, 10, 12, 0, 0));
        eng::Random::InitState(1234);
    }

    void TearDown() override
    {
        eng::StaticState::ResetAll();
        eng::Clock::ClearOverride();
    }

    // Writes <content>/resources/<path>.json.
    void WriteResource(const std::string& path, const std::string& text)
    {
        const std::filesystem::path file = std::filesystem::path(mContentDir) / "resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next line runs. Binary mode keeps line breaks as given.
        std::ofstream(file, std::ios::binary) << text;
    }

    // Only redirects reads: WriteResource still writes under mContentDir.
    void UseGameContent() { eng::Paths::SetContentDir(SEEKCOZY_CONTENT_DIR); }

    std::string mDataDir;
    std::string mContentDir;
    eng::LogCapture mLog{true};
};

#include "analytics/gameevents/GameEventsAnalyticsManager.h"
#include "analytics/gameevents/IGameEventsAnalytics.h"

#include "engine/objects/GameObject.h"

#include <vector>

// Collects delivered game events.
struct RecordingSink : IGameEventsAnalytics
{
    struct Delivered
    {
        GameEventsNames name;
        EventParams params;
        EventParams common;
    };
    std::vector<Delivered> events;

    void SendEvent(GameEventsNames eventName, const EventParams& parameters, const EventParams& additional) override
    {
        events.push_back({eventName, parameters, additional});
    }

    std::vector<Delivered> Named(GameEventsNames name) const
    {
        std::vector<Delivered> out;
        for (const auto& e : events)
            if (e.name == name)
                out.push_back(e);
        return out;
    }
};

// A live events manager wired to one recording sink, ready to deliver.
struct EventsHarness
{
    // The manager is given this member's address, so a harness must not be copied or moved while
    // in use.
    RecordingSink sink;
    GameEventsAnalyticsManager* manager = nullptr;

    EventsHarness()
    {
        manager = eng::GameObject::Create("GameEventsAnalyticsManager")->AddComponent<GameEventsAnalyticsManager>();
        manager->SetupDI({&sink});
        manager->SetInited(true);
    }

    // Returns a copy of everything recorded so far, not just the newest batch.
    std::vector<RecordingSink::Delivered> Deliver()
    {
        manager->DeliverQueued();
        return sink.events;
    }
};

inline std::string Str(const EventParams& params, const std::string& key)
{
    const EventValue* v = params.Find(key);
    // The marker keeps a missing parameter apart from one with an empty value.
    if (!v)
        return "<absent>";
    return EventValueToString(*v);
}
