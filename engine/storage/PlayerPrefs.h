#pragma once
// The key-value preferences store: integer, float and string values in one file in the data
// folder ("prefs.json"). Values live in memory until Save(), which writes a temporary file,
// flushes it to disk and renames it over the old one, so a crash leaves the old or the new file,
// never a torn one. A damaged file is moved aside (logged) and the store starts empty.
// Main thread only. The file is read on first use.
#include <string>
#include <string_view>

namespace eng {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Returns false (and logs) when the file could not be written; memory is kept either way.
    static bool Save();

    // Drops what is in memory and reads the file again (tests, data-folder change).
    static void Reload();
    static std::string FilePath();
    static int keyCount();
    static const char* FileName() { return "prefs.json"; }
};

} // namespace eng
