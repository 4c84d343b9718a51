/*
 * Builds bundle folder addresses that end in a slash, so a file name can be appended directly.
 */
#include "core/FileUtils.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/device/Application.h"

#include <filesystem>
#include <system_error>

namespace {
constexpr const char* kFilePrefix = "file://";
}

std::string FileUtils::GetLocalPathBundles()
{
    return kFilePrefix + eng::Paths::Join(eng::Paths::ContentDir(), "bundles") + "/";
}

std::string FileUtils::GetDLCPath()
{
    const std::string folder = eng::Paths::Join(eng::Application::persistentDataPath(), "quillmoss_seekcozy_dlc") + "/";
    // With an error_code these calls report failure instead of throwing; when creation fails, the
    // error is logged and the address is still returned.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec)
            eng::Log::Error("[FileUtils::GetDLCPath] cannot create " + folder + ": " + ec.message());
    }
    return kFilePrefix + folder;
}

std::string FileUtils::GetDLCPathBundles()
{
    // Where content is downloaded from an address (the browser build), the bundles are fetched from there.
    const std::string url = eng::Paths::DownloadUrl();
    // The parts are joined as plain text, so the download address must bring its own trailing
    // slash.
    if (!url.empty())
        return url + "bundles/";
    return GetDLCPath() + "bundles/";
}
