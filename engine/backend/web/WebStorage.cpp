/*
 * Saves go out in two steps: a synchronous copy of one file into localStorage, then an
 * asynchronous FS.syncfs from memory to IndexedDB. Both steps report to the exported callback,
 * which counts results and logs failures. Flags kept on Module stop syncfs runs from overlapping,
 * but the quick copy is made even while one is running.
 */
#include "engine/backend/web/WebStorage.h"

#include <emscripten.h>

#include "engine/core/Log.h"

namespace {
int s_done = 0;
int s_failed = 0;
}  // namespace

extern "C" {

// A null or empty error means success. A failed quick copy also reports here, so one SyncOut can
// raise the done count by two.
EMSCRIPTEN_KEEPALIVE void seekcozy_web_storage_synced(const char* error)
{
    ++s_done;
    if (error && error[0]) {
        ++s_failed;
        eng::Log::Warning(std::string("[WebStorage] saved data could not be stored in the browser: ") + error);
    }
}

}  // extern "C"

// clang-format off
// A full storage costs the saves, not the game: the page tells the player (Module.seekcozyStorageFull)
// and play goes on.
EM_JS(void, seekcozy_web_sync_out, (const char* mirror), {
    var quota = function(e) {
        // Code 22 is the legacy number for a full quota, used when the error carries no name.
        var name = e && (e.name || (e.code === 22 ? "QuotaExceededError" : ""));
        var full = name === "QuotaExceededError" || /quota/i.test(String(e && (e.message || e)));
        if (full && Module.seekcozyStorageFull) Module.seekcozyStorageFull();
    };
    var mirrorPath = UTF8ToString(mirror);
    if (mirrorPath) {
        try {
            var text = FS.readFile(mirrorPath, { encoding: "utf8" });
            window.localStorage.setItem("seekcozy:" + mirrorPath, JSON.stringify({ t: Date.now(), text: text }));
        } catch (e) {
            quota(e);
            var msg = allocateUTF8("quick copy of " + mirrorPath + " failed: " + e);
            _seekcozy_web_storage_synced(msg);
            _free(msg);
        }
    }
    var state = Module.seekcozyStorage || (Module.seekcozyStorage = { busy: false, again: false });
    if (state.busy) { state.again = true; return; }
    state.busy = true;
    var run = function() {
        FS.syncfs(false, function(err) {
            if (err) quota(err);
            var text = err ? String(err.message || err.errno || err) : "";
            var ptr = allocateUTF8(text);
            _seekcozy_web_storage_synced(ptr);
            _free(ptr);
            // Three calls during a run lead to one follow-up, which stores all their changes; busy
            // stays true until it ends.
            if (state.again) { state.again = false; run(); } else { state.busy = false; }
        });
    };
    run();
});
// clang-format on

namespace eng {

void WebStorage::SyncOut(const std::string& mirrorFile) { seekcozy_web_sync_out(mirrorFile.c_str()); }

int WebStorage::syncsDone() { return s_done; }

int WebStorage::syncsFailed() { return s_failed; }

}  // namespace eng
