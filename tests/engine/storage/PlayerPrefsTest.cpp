/*
 * Checks that the PlayerPrefs store brings back what was saved and loses as little as possible
 * when its file is damaged, missing, too large or cut off by a kill. Values change in memory
 * first, Save writes them to the file, and Reload drops the memory and reads the disk again, so
 * the tests keep to that order. Damage is made by writing raw bytes over the file between a save
 * and a reload. The results are read from three places: the values, the captured log and the names
 * of files moved aside. A second file, the last good copy, can fill gaps, so tests about damage
 * alone must run without it.
 */
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using eng::PlayerPrefs;

namespace {

// Gives each test an empty data folder of its own and removes it afterwards, so files moved aside
// in one test are not counted in another.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        eng::StaticState::ResetAll();
        dir = eng::Paths::UseTemporaryDataDir();
    }
    void TearDown() override
    {
        eng::StaticState::ResetAll();
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, so a failed
        // clean-up does not fail the test.
        std::filesystem::remove_all(dir, ec);
    }
    // Replaces the file's whole content with exactly these bytes, past the store's own Save, so no
    // last good copy is made on the way. Binary mode keeps line ends and zero bytes as given, and
    // the stream is closed on return, ready for a Reload.
    void WriteFile(const std::string& bytes)
    {
        std::ofstream(PlayerPrefs::FilePath(), std::ios::binary) << bytes;
    }
    // Counts the files whose name starts with the prefix. Anything may follow the prefix, so files
    // that a test has renamed by adding an ending still count.
    int FilesMovedAside(const char* prefix = "prefs.json.damaged-") const
    {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            n += e.path().filename().string().find(prefix) == 0 ? 1 : 0;
        return n;
    }
    std::string dir;
};

TEST_F(PlayerPrefsTest, ValuesRoundTripThroughTheFile)
{
    std::string big;
    // Grows past 1048576 bytes. The size counts bytes and not characters, and the text mixes in
    // letters and an emoji of several bytes each.
    for (int i = 0; big.size() < (1u << 20); ++i)
        big += "żółw 🐢 " + std::to_string(i) + " ";
    // The "nul" text is built with its length, 3, because a plain C string would end at the zero
    // byte and lose the b.
    const std::pair<const char*, std::string> strings[] = {
        {"empty", ""},
        {"quotes", "say \"hi\" \\ back\\slash / {json}"},
        {"lines", "one\ntwo\r\nthree\ttab"},
        {"arabic", "مرحبا بالعالم"},
        {"emoji", "👩‍👩‍👧 🇫🇷 e\u0301"},
        {"nul", std::string("a\0b", 3)},
        {"big", big},
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negative cannot be written directly as one.
    const std::pair<const char*, int> ints[] = {{"zero", 0}, {"neg", -7}, {"max", 2147483647}, {"min", -2147483647 - 1}};
    // These are compared for exact equality after the reload. 0.1f and a third have no short exact
    // decimal form, so the file has to carry enough digits to give the same float back.
    const std::pair<const char*, float> floats[] = {{"f1", 0.1f}, {"f2", -3.5e-7f}, {"f3", 1e30f}, {"f4", 1.0f / 3.0f}};
    for (const auto& [k, v] : strings)
        PlayerPrefs::SetString(k, v);
    for (const auto& [k, v] : ints)
        PlayerPrefs::SetInt(k, v);
    for (const auto& [k, v] : floats)
        PlayerPrefs::SetFloat(k, v);
    PlayerPrefs::SetString("ключ ✓", "unicode key");
    ASSERT_TRUE(PlayerPrefs::Save());

    // Without this the checks below would read the values still in memory and say nothing about
    // the file.
    PlayerPrefs::Reload();
    for (const auto& [k, v] : strings)
        EXPECT_EQ(PlayerPrefs::GetString(k), v) << k;
    for (const auto& [k, v] : ints)
        EXPECT_EQ(PlayerPrefs::GetInt(k), v) << k;
    for (const auto& [k, v] : floats)
        EXPECT_EQ(PlayerPrefs::GetFloat(k), v) << k;
    EXPECT_EQ(PlayerPrefs::GetString("ключ ✓"), "unicode key");
    // 7 strings, 4 ints, 4 floats and the one unicode key make 16.
    EXPECT_EQ(PlayerPrefs::keyCount(), 16);
}

TEST_F(PlayerPrefsTest, TypesKeysAndDefaults)
{
    PlayerPrefs::SetInt("level", 4);
    EXPECT_TRUE(PlayerPrefs::HasKey("level"));
    EXPECT_EQ(PlayerPrefs::GetFloat("level", -1), -1); // stored as an int
    EXPECT_EQ(PlayerPrefs::GetString("level", "none"), "none");
    PlayerPrefs::SetString("level", "five"); // a new type replaces the old value
    // A key holds one value of one type. Once the string has replaced the int, asking for an int
    // gives the caller's default, 9, and not the old 4.
    EXPECT_EQ(PlayerPrefs::GetInt("level", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetString("level"), "five");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 3), 3);
    PlayerPrefs::DeleteKey("level");
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(PlayerPrefs::keyCount(), 0);
}

TEST_F(PlayerPrefsTest, UnsavedValuesAreGoneAfterAReload)
{
    PlayerPrefs::SetInt("coins", 10);
    ASSERT_TRUE(PlayerPrefs::Save());
    // This and the next line change memory only; without a Save the file still says 10 and knows
    // no "extra".
    PlayerPrefs::SetInt("coins", 99);
    PlayerPrefs::SetInt("extra", 1);
    PlayerPrefs::Reload(); // what a crash would do
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
    EXPECT_FALSE(PlayerPrefs::HasKey("extra"));
}

// A file with nothing of ours left in it is moved aside, and with no last good copy beside it the
// store starts empty.
TEST_F(PlayerPrefsTest, AFileWithNothingOfOursLeftIsMovedAsideAndTheStoreStartsEmpty)
{
    // Each text fails at a different level: no content, zero bytes, valid JSON of the wrong shape,
    // a foreign format name, values as an array, the version as text, and a single entry whose
    // text is not valid UTF-8.
    const std::string damaged[] = {
        "",
        std::string(4, '\0'),
        "[1,2,3]",
        "{\"format\":\"other\",\"values\":{}}",
        "{\"format\":\"seekcozy-prefs\",\"version\":1,\"values\":[]}",
        "{\"format\":\"seekcozy-prefs\",\"version\":\"1\",\"values\":{}}",
        "{\"format\":\"seekcozy-prefs\",\"version\":1,\"values\":{\"s\":{\"s\":\"\xff\xfe\"}}}",
    };
    // Runs on across the cases, because the files moved aside earlier keep their prefix and are
    // counted again: after the third case the count must be 3.
    int expectedAside = 0;
    for (const std::string& bytes : damaged) {
        WriteFile(bytes);
        eng::LogCapture log(true);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::keyCount(), 0) << bytes;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs::Load] damaged file"), 1) << bytes;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs::Load] nothing could be recovered; starting empty"), 1) << bytes;
        EXPECT_EQ(FilesMovedAside(), ++expectedAside) << bytes;
        // Names of moved files carry the time in seconds; keep them apart.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find("prefs.json.damaged-") == 0 && e.path().extension() != ".kept")
                std::filesystem::rename(e.path(), e.path().string() + "." + std::to_string(expectedAside) + ".kept");
    }
    // The store has to stay usable after a total loss: a new value can be saved and read back.
    PlayerPrefs::SetInt("fresh", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
}

// A player's store as today's game writes it, with no last good copy beside it (older games kept
// none). One damaged byte, or a cut, costs the entries it touched; every whole entry before and
// after it is kept, and the log says what was salvaged and where the damage is.
TEST_F(PlayerPrefsTest, OneDamagedByteCostsOnlyTheEntriesItTouched)
{
    // Writes the same seven entries for every case. DeleteAll comes first so that nothing salvaged
    // in the case before is carried over.
    auto savePlayer = [] {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("qiullmoss_seekcozy_level", 4);
        PlayerPrefs::SetInt("savedata_coins_counter", 18114);
        PlayerPrefs::SetInt("savedata_life_counter", 5);
        PlayerPrefs::SetFloat("quillmoss_seekcozy_active_itembomb_sec", 12.5f);
        PlayerPrefs::SetString("quillmoss_seekcozy_active_item_names", "knife,cup,\"quoted\",hat");
        // This text contains a brace, a comma and an escaped quote in a row, which looks like the
        // end of an entry. A salvage that searched for such marks without following the quotes
        // would cut the entry in the wrong place.
        PlayerPrefs::SetString("savedata_firebase_gameconfig", R"({"ConfigVersion":3,"A":{"i":1},"B":"},\""})");
        PlayerPrefs::SetInt("savedata_tutor_bomb_showed", 1);
        return PlayerPrefs::Save();
    };
    // The damage function edits the file's bytes in place, and lost names the keys that must be
    // missing afterwards. All other entries must survive.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        std::set<std::string> lost;
    };
    // Builds a function that overwrites one byte, counted from the start of the needle's first
    // match. For example "18114" with offset 3 and a closing brace turns the number into 181}4.
    // The needle is captured by copy because the function is called after this call has ended, and
    // it must occur in the file for the position to be valid.
    auto at = [](const std::string& needle, int offset, char c) {
        return [=](std::string& f) { f[f.find(needle) + offset] = c; };
    };
    // The expected losses depend on the order of entries in the file, which is by key and not by
    // the order they were set. That is why a bad comma before savedata_life_counter costs
    // savedata_firebase_gameconfig, the entry in front of it, and why the cut also takes
    // savedata_tutor_bomb_showed, which follows. Damage to the header or to the document's end
    // touches no entry and costs none.
    const Case cases[] = {
        {"a NUL inside a key", at("savedata_coins_counter", 4, '\0'), {"savedata_coins_counter"}},
        {"a NUL inside the first key", at("qiullmoss", 3, '\0'), {"qiullmoss_seekcozy_level"}},
        {"a quote inside a text", at("knife", 2, '"'), {"quillmoss_seekcozy_active_item_names"}},
        {"a text's closing quote gone", at("hat\"", 3, 'x'), {"quillmoss_seekcozy_active_item_names"}},
        {"an escape inside a stored document", at("\\\"A", 0, 'X'), {"savedata_firebase_gameconfig"}},
        {"a comma between entries", at(",\"savedata_life_counter", 0, ';'), {"savedata_firebase_gameconfig"}},
        {"a digit cut by a brace", at("18114", 3, '}'), {"savedata_coins_counter"}},
        {"an entry's closing brace", at("{\"i\":5}", 6, ' '), {"savedata_life_counter"}},
        {"the header", at("\"format\"", 3, 'X'), {}},
        {"the end of the document", [](std::string& f) { f[f.size() - 2] = ']'; }, {}},
        {"the file cut in the middle of an entry", [](std::string& f) { f.resize(f.find("savedata_life_counter") + 5); },
         {"savedata_life_counter", "savedata_tutor_bomb_showed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(savePlayer());
        // From the second case on, the save leaves a copy of the older file. It has to go, or the
        // lost entries would be filled in from it and the damage would not show.
        std::filesystem::remove(eng::Paths::Join(dir, PlayerPrefs::LastGoodFileName()));
        std::string file;
        {
            std::ifstream in(PlayerPrefs::FilePath(), std::ios::binary);
            file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The file is read whole, changed in memory and written back, so apart from the intended
        // damage its bytes are those the store wrote.
        c.damage(file);
        WriteFile(file);

        eng::LogCapture log(true);
        PlayerPrefs::Reload();
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs::Load] damaged file ("), 1);
        // The number follows from the case: the cut file loses two entries, so the log must say 5,
        // while the damaged header loses none and gives 7.
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs::Load] salvaged " + std::to_string(7 - c.lost.size())
                                                      + " whole entries of the damaged file; damaged: bytes "),
                  1);
        EXPECT_EQ(PlayerPrefs::keyCount(), static_cast<int>(7 - c.lost.size()));
        auto kept = [&](const char* key) { return c.lost.count(key) == 0; };
        if (kept("qiullmoss_seekcozy_level")) {
            EXPECT_EQ(PlayerPrefs::GetInt("qiullmoss_seekcozy_level"), 4);
        }
        if (kept("savedata_coins_counter")) {
            EXPECT_EQ(PlayerPrefs::GetInt("savedata_coins_counter"), 18114);
        }
        if (kept("savedata_life_counter")) {
            EXPECT_EQ(PlayerPrefs::GetInt("savedata_life_counter"), 5);
        }
        // Checked without a condition because no case lists this key as lost, although its
        // neighbour in the file is damaged in two of them.
        EXPECT_EQ(PlayerPrefs::GetFloat("quillmoss_seekcozy_active_itembomb_sec"), 12.5f);
        if (kept("quillmoss_seekcozy_active_item_names")) {
            EXPECT_EQ(PlayerPrefs::GetString("quillmoss_seekcozy_active_item_names"), "knife,cup,\"quoted\",hat");
        }
        if (kept("savedata_firebase_gameconfig")) {
            EXPECT_EQ(PlayerPrefs::GetString("savedata_firebase_gameconfig"), R"({"ConfigVersion":3,"A":{"i":1},"B":"},\""})");
        }
        if (kept("savedata_tutor_bomb_showed")) {
            EXPECT_EQ(PlayerPrefs::GetInt("savedata_tutor_bomb_showed"), 1);
        }
        for (const std::string& key : c.lost)
            EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        // Only printable ASCII may reach the log, so a zero byte placed in a key must appear
        // escaped or not at all.
        for (const auto& line : log.Lines())
            for (const char ch : line.text)
                ASSERT_TRUE(ch >= 0x20 && ch < 0x7f) << "raw byte in " << line.text.substr(0, 200);
        EXPECT_EQ(FilesMovedAside(), 1) << "the damaged file itself is kept aside";
        // Cleared away so that the next case can expect exactly one file again.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find("prefs.json.damaged-") == 0)
                std::filesystem::remove(e.path());
    }
}

// The save that replaces the file first keeps it beside the new one. When the file fails, the
// last good copy gives back what the damage took (one save old), while every whole entry of the
// newer file still wins; a file that is not ours at all, or one that is gone, is replaced by it.
TEST_F(PlayerPrefsTest, TheLastGoodCopyGivesBackWhatTheDamageTook)
{
    PlayerPrefs::SetInt("qiullmoss_seekcozy_level", 4);
    PlayerPrefs::SetInt("savedata_coins_counter", 18114);
    PlayerPrefs::SetInt("savedata_life_counter", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(std::filesystem::exists(eng::Paths::Join(dir, PlayerPrefs::LastGoodFileName())))
        << "a first save has no older file to keep";
    // The second save makes the two files differ: the copy keeps 18114 coins and 2 lives, the new
    // file has 18200 and 3. The values read later therefore tell which file they came from.
    PlayerPrefs::SetInt("savedata_coins_counter", 18200);
    PlayerPrefs::SetInt("savedata_life_counter", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    std::string file;
    {
        std::ifstream in(PlayerPrefs::FilePath(), std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The expected pair shows the source. 18114 with 3 is a mix, the coins from the copy and the
    // lives from the newer file; 18114 with 2 comes from the copy alone.
    struct Case {
        const char* what;
        std::function<void()> damage;
        int coins;
        int lives;
    };
    const Case cases[] = {
        {"a NUL inside the coins key", [&] { std::string f = file; f[f.find("coins_counter") + 2] = '\0'; WriteFile(f); }, 18114, 3},
        {"a file that is not ours", [&] { WriteFile("[1,2,3]"); }, 18114, 2},
        {"a file that is gone", [&] { std::filesystem::remove(PlayerPrefs::FilePath()); }, 18114, 2},
        {"a folder in its place", [&] { std::filesystem::remove(PlayerPrefs::FilePath()); std::filesystem::create_directory(PlayerPrefs::FilePath()); }, 18114, 2},
    };
    // Nothing in this loop saves, so the last good copy stays the same for every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        eng::LogCapture log(true);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("qiullmoss_seekcozy_level"), 4);
        EXPECT_EQ(PlayerPrefs::GetInt("savedata_coins_counter"), c.coins);
        EXPECT_EQ(PlayerPrefs::GetInt("savedata_life_counter"), c.lives);
        EXPECT_EQ(log.Count(eng::LogLevel::Error, " entries taken from the last good copy "), 1);
        EXPECT_EQ(log.Count("starting empty"), 0);
        std::error_code ec;
        // Removes whatever the case left at the path, be it a file, a folder or nothing, so that
        // the good file can be written back for the next case.
        std::filesystem::remove_all(PlayerPrefs::FilePath(), ec);
        WriteFile(file);
    }

    // The copy itself damaged: what can be salvaged of it still fills in.
    std::string copy = file;
    // The new copy is made from the newer file and then loses its lives entry to a zero byte in
    // the key.
    copy[copy.find("life_counter") + 1] = '\0';
    std::ofstream(eng::Paths::Join(dir, PlayerPrefs::LastGoodFileName()), std::ios::binary) << copy;
    WriteFile("not a store");
    eng::LogCapture log(true);
    PlayerPrefs::Reload();
    // 18200 can only come from the copy just written; the earlier copy had 18114. The lives are
    // gone from both files, so two of the three entries remain.
    EXPECT_EQ(PlayerPrefs::GetInt("savedata_coins_counter"), 18200);
    EXPECT_FALSE(PlayerPrefs::HasKey("savedata_life_counter"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs::Load] salvaged 2 whole entries of the last good copy"), 1);

    // A pipe in the copy's place is not waited on: the damaged file's own entries are what is left.
    std::filesystem::remove(eng::Paths::Join(dir, PlayerPrefs::LastGoodFileName()));
    // No helper thread guards this reload: if the load waited on the pipe, the test would hang
    // here.
    ASSERT_EQ(::mkfifo(eng::Paths::Join(dir, PlayerPrefs::LastGoodFileName()).c_str(), 0600), 0);
    std::string damaged = file;
    damaged[damaged.find("coins_counter") + 2] = '\0';
    WriteFile(damaged);
    eng::LogCapture pipeLog(true);
    PlayerPrefs::Reload();
    // The damaged file still has its whole lives entry. Its coins entry is lost, and with no
    // readable copy nothing fills it in.
    EXPECT_EQ(PlayerPrefs::GetInt("savedata_life_counter"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("savedata_coins_counter"));
    EXPECT_EQ(pipeLog.Count(eng::LogLevel::Error, "cannot be read: not a regular file"), 1);
}

// One bad entry costs that entry: the rest of the file is kept, the key is named in the log
// (escaped, never the raw value) and nothing is moved aside.
TEST_F(PlayerPrefsTest, ADamagedEntryIsDroppedAloneAndTheRestIsKept)
{
    // The entry is raw JSON put in place of a value, and why is the reason the log must give for
    // dropping it.
    struct Case {
        const char* entry;
        const char* why;
    };
    // Several values sit just past a limit. -2147483649 is one below the smallest int, and
    // 18446744073709551615 is the largest unsigned 64-bit number, which would turn into -1 if it
    // were simply narrowed. 1e39 fits a double but not a float, whose largest value is about
    // 3.4e38. 1e41 is refused as an integer because of the way it is written, before its size
    // matters.
    const Case cases[] = {
        {R"({"i":"5"})", "not an integer"},
        {R"({"i":5.5})", "not an integer"},
        {R"({"i":1e41})", "not an integer"},
        {R"({"i":99999999999})", "integer out of range"},
        {R"({"i":-2147483649})", "integer out of range"},
        {R"({"i":18446744073709551615})", "integer out of range"},
        {R"({"f":null})", "not a number"},
        {R"({"f":"0.5"})", "not a number"},
        {R"({"f":1e39})", "number out of range"},
        {R"({"f":-1e300})", "number out of range"},
        {R"({"s":5})", "not a string"},
        {R"({"s":null})", "not a string"},
        {R"({"q":1})", "unknown value type"},
        {R"({"i":1,"s":"x"})", "not a one-value object"},
        {R"({})", "not a one-value object"},
        {R"(7)", "not a one-value object"},
        {R"(["i",1])", "not a one-value object"},
    };
    for (const Case& c : cases) {
        // The bad entry stands second of five, with good ones on both sides, so the load has to go
        // on after it. Its key holds quotes and a control character to test the escaping in the
        // log.
        WriteFile(std::string(R"({"format":"seekcozy-prefs","version":1,"values":{)")
                  + R"("level":{"i":7},"bad \"key\"\u0001":)" + c.entry
                  + R"(,"coins":{"i":-3},"half":{"f":0.5},"name":{"s":"x"}}})");
        eng::LogCapture log(true);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::keyCount(), 4) << c.entry;
        EXPECT_EQ(PlayerPrefs::GetInt("level"), 7) << c.entry;
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), -3) << c.entry;
        EXPECT_EQ(PlayerPrefs::GetFloat("half"), 0.5f) << c.entry;
        EXPECT_EQ(PlayerPrefs::GetString("name"), "x") << c.entry;
        EXPECT_FALSE(PlayerPrefs::HasKey("bad \"key\"\x01")) << c.entry;
        EXPECT_EQ(log.Count(eng::LogLevel::Error, std::string(R"([PlayerPrefs::Load] dropped entry "bad \"key\"\x01": )") + c.why), 1)
            << c.entry;
        EXPECT_EQ(log.Count("damaged file"), 0) << c.entry;
        // The document as a whole is valid, so the file stays where it is.
        EXPECT_EQ(FilesMovedAside(), 0) << c.entry;
    }
    // The next save writes the good entries back, and they read back the same.
    ASSERT_TRUE(PlayerPrefs::Save());
    eng::LogCapture log(true);
    PlayerPrefs::Reload();
    // The search text stops before the method name, so an error from any PlayerPrefs method would
    // be counted.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs"), 0);
    EXPECT_EQ(PlayerPrefs::keyCount(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
}

TEST_F(PlayerPrefsTest, NonFiniteFloatsAreRefusedSoTheFileAlwaysReadsBack)
{
    PlayerPrefs::SetInt("level", 12);
    PlayerPrefs::SetFloat("bomb", 2.5f);
    // JSON has no way to write these three values. One of them in the file would make it
    // unreadable, so they have to be turned away when set and not when saved.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (const float f : bad) {
        eng::LogCapture log(true);
        // A refused value changes nothing: the existing key keeps 2.5 and the new key below is not
        // created.
        PlayerPrefs::SetFloat("bomb", f);
        PlayerPrefs::SetFloat("fresh", f);
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs::SetFloat] \"bomb\" is not a finite number"), 1);
        EXPECT_EQ(PlayerPrefs::GetFloat("bomb"), 2.5f);
        EXPECT_FALSE(PlayerPrefs::HasKey("fresh"));
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    eng::LogCapture log(true);
    PlayerPrefs::Reload();
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("bomb"), 2.5f);
}

// Garbage in a damaged file reaches the log only as a short escaped excerpt around the spot where
// the parser stopped.
TEST_F(PlayerPrefsTest, ADamagedFileIsLoggedAsAShortEscapedExcerpt)
{
    // The text is opened and not closed, so its only entry is not whole and nothing can be
    // salvaged. The invalid bytes come after 200000 letters, which puts the spot where parsing
    // stops far into the file.
    std::string bytes = R"({"format":"seekcozy-prefs","values":{"k":{"s":")";
    bytes += std::string(200000, 'A');
    bytes += "\xff\xfe\x01 and more";
    WriteFile(bytes);
    eng::LogCapture log(true);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::keyCount(), 0);
    ASSERT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs::Load] damaged file (not JSON at byte "), 1);
    for (const auto& line : log.Lines()) {
        // With over 200000 bytes in the file, a limit of 400 characters a line shows that only an
        // excerpt is logged.
        EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 400);
        for (const char c : line.text)
            ASSERT_TRUE(c >= 0x20 && c < 0x7f) << "raw byte " << int(c) << " in " << line.text.substr(0, 200);
    }
    EXPECT_EQ(FilesMovedAside(), 1);
}

// A file over the limit is not read (nor is a file that never ends, such as a device) and is kept
// aside, so the store starts empty rather than stalling or running out of memory.
TEST_F(PlayerPrefsTest, AFileOverTheLimitOrNotAPlainFileIsNotReadAndIsKeptAside)
{
    std::string big = R"({"format":"seekcozy-prefs","version":1,"values":{"level":{"i":5}}})";
    // The document is valid and spaces after it are allowed in JSON, so size is the only reason to
    // refuse it.
    big += std::string(PlayerPrefs::MaxFileBytes, ' ');
    WriteFile(big);
    {
        eng::LogCapture log(true);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::keyCount(), 0);
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "over the limit of " + std::to_string(PlayerPrefs::MaxFileBytes) + " bytes; it is not read"), 1);
        // Files that are too large get a prefix of their own, which is why the later count of
        // damaged files starts from zero.
        EXPECT_EQ(FilesMovedAside("prefs.json.too-large-"), 1);
        EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath()));
    }
    // Reading this device yields zero bytes without end, so the load must look at the kind of file
    // before it reads. The path is free for the link because the large file was moved away.
    std::filesystem::create_symlink("/dev/zero", PlayerPrefs::FilePath());
    {
        eng::LogCapture log(true);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::keyCount(), 0);
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "damaged file (not a regular file) moved aside"), 1);
        EXPECT_EQ(FilesMovedAside(), 1);
    }
    // Exactly at the limit is still a store.
    std::string fits = R"({"format":"seekcozy-prefs","version":1,"values":{"level":{"i":5}}})";
    // Pads the document to exactly MaxFileBytes, so an accidental "at or over" in the size check
    // would fail here.
    fits += std::string(PlayerPrefs::MaxFileBytes - fits.size(), ' ');
    WriteFile(fits);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
}

// Saving never writes a document the loader would refuse: the biggest texts are dropped (logged)
// and the counters survive.
TEST_F(PlayerPrefsTest, AStoreOverTheLimitDropsItsLargestTextsToFit)
{
    PlayerPrefs::SetInt("level", 40);
    PlayerPrefs::SetString("small", "keep me");
    // This text alone takes up the limit and cannot fit once keys and quotes are added. The medium
    // text takes half, so after the huge one is dropped the rest fits.
    PlayerPrefs::SetString("huge", std::string(PlayerPrefs::MaxFileBytes, 'x'));
    PlayerPrefs::SetString("medium", std::string(PlayerPrefs::MaxFileBytes / 2, 'y'));
    eng::LogCapture log(true);
    // Dropping a text still counts as a successful save; the loss shows only in the log.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs::Save] \"huge\""), 1);
    // Dropping stops as soon as the document fits, so the second largest text must not be touched.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs::Save] \"medium\""), 0);
    EXPECT_LE(std::filesystem::file_size(PlayerPrefs::FilePath()), PlayerPrefs::MaxFileBytes);
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 40);
    EXPECT_EQ(PlayerPrefs::GetString("small"), "keep me");
    EXPECT_EQ(PlayerPrefs::GetString("medium").size(), PlayerPrefs::MaxFileBytes / 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("huge"));
}

TEST_F(PlayerPrefsTest, SaveFailureIsReportedAndKeepsMemory)
{
    PlayerPrefs::SetInt("coins", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    // A folder where the temporary file should go makes the write fail.
    std::filesystem::create_directory(PlayerPrefs::FilePath() + ".tmp");
    PlayerPrefs::SetInt("coins", 4);
    eng::LogCapture log(true);
    // The failed save must leave both sides intact: memory keeps the new 4, and the file, read
    // back after the obstacle is removed, still has the 3 of the last good save.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "[PlayerPrefs::Save]"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 4);
    std::filesystem::remove(PlayerPrefs::FilePath() + ".tmp");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
}

// A child saves generation after generation, every key carrying the generation number, until it
// is killed without warning. Whatever moment the kill hits, the file must hold one whole
// generation: never a mix, never unreadable.
TEST_F(PlayerPrefsTest, KilledInTheMiddleOfSavesLeavesOldOrNewValues)
{
    // A fixed seed repeats the same delays in every run. Where in a save the kill lands still
    // depends on the machine's timing.
    std::mt19937 rng(1234);
    // The newest generation read back so far, with -1 for none. It carries over between rounds,
    // because they all use the same file.
    int lastGeneration = -1;
    for (int round = 0; round < 6; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child stays in the endless loop below and leaves it only by being killed, so it does
        // not go on to run the rest of the test.
        if (child == 0) {
            eng::PlayerPrefs::Reload();
            // Continues above what the file already holds. The first round starts at 0; after a
            // round that ended with 41 the next starts at 42, so a smaller number read later would
            // mean the store went back.
            for (int gen = std::max(0, lastGeneration + 1);; ++gen) {
                PlayerPrefs::SetInt("generation", gen);
                // 200 texts of more than 64 bytes each make a save long enough for a kill to land
                // inside one, and give a mix of two generations many places to show.
                for (int k = 0; k < 200; ++k)
                    PlayerPrefs::SetString("key" + std::to_string(k), "value of generation " + std::to_string(gen) + std::string(64, 'x'));
                PlayerPrefs::SetFloat("half", gen * 0.5f);
                PlayerPrefs::Save();
            }
        }
        // Waits between 20 and 79 milliseconds, so that the rounds end at different points of the
        // child's work.
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 60));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Confirms that the child died from a signal and did not end by itself. The wait before it
        // also makes sure that it has stopped writing when the file is read.
        ASSERT_TRUE(WIFSIGNALED(status));

        eng::LogCapture log(true);
        PlayerPrefs::Reload();
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "damaged"), 0) << "round " << round;
        const int gen = PlayerPrefs::GetInt("generation", -1);
        // Equal is allowed: a child killed before its first finished save leaves the generation of
        // the round before.
        if (lastGeneration >= 0) {
            EXPECT_GE(gen, lastGeneration) << "round " << round;
        }
        if (gen < 0)
            continue; // killed before the first save finished
        // Must be built exactly as in the child. A single key with another generation's text means
        // that two saves were mixed.
        const std::string expected = "value of generation " + std::to_string(gen) + std::string(64, 'x');
        for (int k = 0; k < 200; ++k)
            ASSERT_EQ(PlayerPrefs::GetString("key" + std::to_string(k)), expected) << "round " << round << " key " << k;
        EXPECT_EQ(PlayerPrefs::GetFloat("half"), gen * 0.5f);
        lastGeneration = gen;
    }
    // Guards against a run that proves nothing: if every child were killed too early, the rounds
    // above would be skipped without a failure.
    EXPECT_GT(lastGeneration, 0); // the child did get saves done
}

} // namespace
