#pragma once
// The key-value preferences store: integer, float and string values in one file in the data
// folder ("prefs.json"). Values live in memory until Save(), which writes a temporary file,
// flushes it to disk and renames it over the old one, so a crash leaves the old or the new file,
// never a torn one. Before a save replaces the file, the file it replaces is kept beside it as the
// last good copy ("prefs.json.bak").
// Damage costs the entries it touched, not the store: in a file that parses, an entry of the wrong
// type or out of range is dropped alone (its key logged); a file that stops parsing somewhere is
// moved aside and every whole entry before and after the damage is taken from it (PrefsSalvage);
// what the damage may have taken, and everything of a file that is not a store of ours at all (not
// a plain file, bigger than MaxFileBytes, JSON of another kind), comes from the last good copy.
// What was kept and what was lost is logged.
// Main thread only. The file is read on first use.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // NaN and infinity are refused (logged): the file could not hold them.
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Returns false (and logs) when the file could not be written; memory is kept either way.
    // A store that would exceed MaxFileBytes loses its largest texts first (each logged).
    static bool Save();
    // Called after every save that reached the file (the browser build copies its storage out there).
    static void SetSavedHook(std::function<void()> hook);

    // Drops what is in memory and reads the file again (tests, data-folder change).
    static void Reload();
    static std::string FilePath();
    static int keyCount();
    static const char* FileName() { return "prefs.json"; }
    static const char* LastGoodFileName() { return "prefs.json.bak"; }
    // Neither read nor written above this size.
    static constexpr std::size_t MaxFileBytes = 4u << 20;
};

} // namespace eng
