/*
 * Keeps the process-wide data folder, content folder and download address, and joins and creates
 * paths. An empty folder setting is filled in by the first getter that needs it and then reused
 * until a setter or a reset changes it. One mutex guards the settings, and the getters return
 * copies, so a string already handed out is unaffected by later changes.
 */
#include "engine/core/Paths.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace eng {
namespace {

std::mutex s_mutex;
std::string s_dataDir;
std::string s_contentDir;
std::string s_downloadUrl;
// True only after SetDataDir; it decides whether a reset keeps the folder.
bool s_dataDirChosen = false;
// Folders chosen at start-up (command line, platform) are set-up and stay; a temporary data folder
// is state: after a reset the next use makes a fresh one, so saved files never leak between tests.
const bool s_registered = StaticState::Register([] {
    std::lock_guard lock(s_mutex);
    if (!s_dataDirChosen)
        s_dataDir.clear();
});

std::string MakeTempDir()
{
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "seekcozy-data-XXXXXX").string();
    // A failed lookup yields an empty path, which would make the pattern relative to the working
    // directory.
    if (ec)
        pattern = "/tmp/seekcozy-data-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) {
        Log::Error("[Paths::DataDir] cannot create a temporary data folder");
        return ".";
    }
    return pattern;
}

} // namespace

std::string Paths::DataDir()
{
    std::lock_guard lock(s_mutex);
    // Created under the lock, so threads asking at the same time get one folder between them.
    if (s_dataDir.empty())
        s_dataDir = MakeTempDir();
    return s_dataDir;
}

std::string Paths::ContentDir()
{
    std::lock_guard lock(s_mutex);
    // Join and ExecutableDir take no lock, so calling them while holding s_mutex cannot deadlock.
    if (s_contentDir.empty())
        s_contentDir = Join(ExecutableDir(), "content");
    return s_contentDir;
}

void Paths::SetDataDir(std::string dir)
{
    EnsureDir(dir);
    std::lock_guard lock(s_mutex);
    s_dataDir = std::move(dir);
    s_dataDirChosen = true;
}

void Paths::SetContentDir(std::string dir)
{
    std::lock_guard lock(s_mutex);
    s_contentDir = std::move(dir);
}

std::string Paths::DownloadUrl()
{
    std::lock_guard lock(s_mutex);
    return s_downloadUrl;
}

void Paths::SetDownloadUrl(std::string url)
{
    if (!url.empty() && url.back() != '/')
        url += '/';
    std::lock_guard lock(s_mutex);
    s_downloadUrl = std::move(url);
}

std::string Paths::UseTemporaryDataDir()
{
    std::string dir = MakeTempDir();
    std::lock_guard lock(s_mutex);
    s_dataDir = dir;
    // Marks the folder as temporary again, even after an earlier SetDataDir, so the next reset
    // forgets it.
    s_dataDirChosen = false;
    return dir;
}

// Join("/data/", "/a.txt") gives "/data/a.txt". An empty first piece returns the second untouched,
// leading slash included; an empty second piece leaves a trailing slash.
std::string Paths::Join(std::string_view a, std::string_view b)
{
    if (a.empty())
        return std::string(b);
    while (!b.empty() && b.front() == '/')
        b.remove_prefix(1);
    std::string out(a);
    if (out.back() != '/')
        out += '/';
    out += b;
    return out;
}

bool Paths::EnsureDir(const std::string& dir)
{
    if (dir.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Tests the error code because create_directories also returns false when the folder already
    // exists, which is success here.
    if (ec) {
        Log::Error("[Paths::EnsureDir] cannot create " + dir + ": " + ec.message());
        return false;
    }
    return true;
}

std::string Paths::ExecutableDir()
{
    std::error_code ec;
    // On Linux this link points to the running binary, whatever the working directory or the
    // command used to start it.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return ".";
    return exe.parent_path().string();
}

} // namespace eng
