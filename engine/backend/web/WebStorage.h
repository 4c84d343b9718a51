#pragma once

#include <string>

namespace eng {

// The browser keeps the data folder in IndexedDB: the page mounts it before the game starts and
// reads it in; SyncOut copies what changed back out. Syncs never overlap: one asked for while
// another runs follows it. A failed sync (a full quota, storage switched off) is logged and play
// goes on with the data in memory.
// IndexedDB is asynchronous, and a closing tab may not wait for it; so the prefs file, which holds
// the progress, is also copied into the page's localStorage at once on every sync, and the page
// takes that copy at start when it is newer than the one IndexedDB gave back.
class WebStorage {
public:
    static constexpr const char* DataDir = "/data";

    // mirrorFile: the file also copied into localStorage at once (empty: none).
    static void SyncOut(const std::string& mirrorFile);
    // How many syncs finished, and how many of them failed (the page's tests read these too).
    static int syncsDone();
    static int syncsFailed();
};

}  // namespace eng
