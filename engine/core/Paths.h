#pragma once
// Folders of the running game. The app sets both at start-up (the per-user data folder from the
// platform or --data-dir; content next to the executable or --content). Unset, the data folder is
// a fresh private temporary folder per process (so parallel tests never share one) and the content
// folder is "<exe dir>/content". StaticState::ResetAll keeps folders that were set, and forgets a
// temporary data folder (the next use creates a new one).
#include <string>
#include <string_view>

namespace eng {

class Paths {
public:
    static std::string DataDir();
    static std::string ContentDir();
    static void SetDataDir(std::string dir);
    static void SetContentDir(std::string dir);
    // Where downloadable content is fetched from ("https://host/game/", or "" where the downloaded
    // content is a folder on disk, as on the desktop). Ends with '/' when set.
    static std::string DownloadUrl();
    static void SetDownloadUrl(std::string url);

    // Creates a fresh empty folder under the system temporary folder and makes it the data folder
    // (until the next reset).
    static std::string UseTemporaryDataDir();

    // Joins two path pieces with one '/'.
    static std::string Join(std::string_view a, std::string_view b);
    static bool EnsureDir(const std::string& dir);
    static std::string ExecutableDir();
};

} // namespace eng
