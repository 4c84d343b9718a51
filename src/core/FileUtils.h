#pragma once

#include <string>

// Folder addresses of the content bundles.
class FileUtils
{
public:
    // The bundles folder shipped with the game ("file://<content>/bundles/" on the desktop; the
    // package's assets on Android).
    static std::string GetLocalPathBundles();
    // "file://<data dir>/quillmoss_seekcozy_dlc/"; the folder is created when missing.
    static std::string GetDLCPath();
    static std::string GetDLCPathBundles();
};
