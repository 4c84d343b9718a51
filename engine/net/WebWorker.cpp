/*
 * Runs the web transfers on one background thread with a libcurl multi handle. Submit queues a
 * shared state under mMutex and wakes the thread; run takes the queue, answers file addresses
 * directly, turns the rest into easy handles and drives them until each state is completed. The
 * curl handles are touched by that thread alone while it runs, apart from the wake-up call, which
 * libcurl allows from other threads. libcurl itself is loaded at run time, and if that fails
 * Submit completes requests with the reason.
 */
#include "engine/net/WebWorker.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

#include <fcntl.h>
#include <unistd.h>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/net/FileRequest.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestState.h"

namespace eng {

namespace {

// libcurl, and the TLS, Kerberos, LDAP, SSH and HTTP/2 libraries it brings (two dozen of them, a
// few MiB resident once TLS has started), are opened with the first web request: a run that sends
// none (offline, or most tests) never maps them.
struct CurlApi {
    // Keeps the library open for as long as the function pointers below are in use.
    std::unique_ptr<SharedLibrary> library;
    // The types come from the curl header through decltype, which does not evaluate its operand,
    // so the program needs no link to libcurl.
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_global_cleanup) global_cleanup = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    // Empty when everything is bound, else why not.
    std::string Load()
    {
        std::string error;
        library = SharedLibrary::Open({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"}, &error);
        if (!library)
            return error;
        const bool bound = library->Bind(global_init, "curl_global_init") &&
                           library->Bind(global_cleanup, "curl_global_cleanup") &&
                           library->Bind(multi_init, "curl_multi_init") &&
                           library->Bind(multi_cleanup, "curl_multi_cleanup") &&
                           library->Bind(multi_wakeup, "curl_multi_wakeup") &&
                           library->Bind(multi_add_handle, "curl_multi_add_handle") &&
                           library->Bind(multi_remove_handle, "curl_multi_remove_handle") &&
                           library->Bind(multi_perform, "curl_multi_perform") &&
                           library->Bind(multi_poll, "curl_multi_poll") &&
                           library->Bind(multi_info_read, "curl_multi_info_read") &&
                           library->Bind(easy_init, "curl_easy_init") &&
                           library->Bind(easy_cleanup, "curl_easy_cleanup") &&
                           library->Bind(easy_setopt, "curl_easy_setopt") &&
                           library->Bind(easy_getinfo, "curl_easy_getinfo") &&
                           library->Bind(easy_strerror, "curl_easy_strerror") &&
                           library->Bind(slist_append, "curl_slist_append") &&
                           library->Bind(slist_free_all, "curl_slist_free_all");
        // One missing function fails the whole load, so gCurl is not set to a table with null
        // entries.
        return bound ? std::string() : "a function is missing from " + library->name();
    }
};

// Set once, by the worker's constructor, before its thread starts.
const CurlApi* gCurl = nullptr;

// Called by libcurl on the worker thread for each piece of the body; returning anything but the
// piece's size ends the transfer with a write error. The disk write happens outside the lock, so a
// main thread asking for BytesReceived does not wait for it.
size_t writeToFile(char* data, size_t size, size_t count, void* user)
{
    auto* state = static_cast<WebRequestState*>(user);
    const size_t bytes = size * count;
    {
        std::lock_guard lock(state->mutex);
        if (state->bytesReceived + bytes > static_cast<std::uint64_t>(WebRequest::MaxDownloadBytes))
            return 0;  // a body past the limit fails the transfer like a write error
    }
    if (!state->file || std::fwrite(data, 1, bytes, state->file) != bytes)
        return 0;  // makes curl fail the transfer with a write error
    std::lock_guard lock(state->mutex);
    state->bytesReceived += bytes;
    return bytes;
}

// Refuses the whole piece when it would pass the maximum: with 60000 bytes held and a limit of
// 65536, a piece of 6000 returns 0. The bytes already held are cleared later by finish.
size_t writeToMemory(char* data, size_t size, size_t count, void* user)
{
    auto* state = static_cast<WebRequestState*>(user);
    const size_t bytes = size * count;
    std::lock_guard lock(state->mutex);
    if (state->response.size() + bytes > state->maxResponseBytes)
        return 0;  // an answer above the stated maximum fails the transfer
    state->response.append(data, bytes);
    state->bytesReceived += bytes;
    return bytes;
}

size_t discardBody(char*, size_t size, size_t count, void*)
{
    return size * count;
}

bool isHttpUrl(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// One transfer in progress. Its shared_ptr keeps the state alive while libcurl holds raw pointers
// into it, even if the WebRequest has been dropped. The header list is kept here because libcurl
// does not copy it, so it may be freed only after the handle is done with it.
struct Active {
    CURL* easy;
    std::shared_ptr<WebRequestState> state;
    curl_slist* headers = nullptr;
};

// Closes the part file and then renames it over the destination or removes it. Does nothing for
// HEAD and memory requests, which have no part path. If the rename fails it completes the state
// itself, so a caller passing keep must check done afterwards.
void closeFile(WebRequestState& state, bool keep)
{
    if (state.file) {
        std::fclose(state.file);
        state.file = nullptr;
    }
    if (state.partPath.empty())
        return;
    std::error_code ec;
    if (keep)
        std::filesystem::rename(state.partPath, state.destinationPath, ec);
    else
        std::filesystem::remove(state.partPath, ec);
    if (keep && ec) {
        std::filesystem::remove(state.partPath, ec);
        state.Complete(true, false, 0, "cannot write " + state.destinationPath);
    }
}

// Sets up the easy handle; returns an error text when the request cannot start.
std::string prepare(CURL* easy, WebRequestState& state)
{
    gCurl->easy_setopt(easy, CURLOPT_URL, state.url.c_str());
    // Transfers run off the main thread, where libcurl's signal-based time-outs would be
    // unsuitable.
    gCurl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A name lookup still running when its request goes (an abort, the game quitting) is left
    // to finish on its own thread instead of being waited for: offline that wait is seconds.
    gCurl->easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    gCurl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    gCurl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    gCurl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    gCurl->easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    gCurl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, state.timeoutMs);
    // Connecting gets at most ten seconds of the total: a 60 s download still gives up on a dead
    // host after 10 s, while a 5 s request keeps its 5 s.
    gCurl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(state.timeoutMs, 10000L));
    gCurl->easy_setopt(easy, CURLOPT_USERAGENT, "seekcozy");
    gCurl->easy_setopt(easy, CURLOPT_PRIVATE, &state);
    if (state.head) {
        gCurl->easy_setopt(easy, CURLOPT_NOBODY, 1L);
        gCurl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, discardBody);
        return {};
    }
    if (state.toMemory) {
        if (state.post) {
            gCurl->easy_setopt(easy, CURLOPT_POST, 1L);
            // libcurl keeps this pointer without copying the body, so postBody must not change
            // until the handle is cleaned up. The explicit size lets a body contain zero bytes.
            gCurl->easy_setopt(easy, CURLOPT_POSTFIELDS, state.postBody.data());
            gCurl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state.postBody.size()));
        }
        gCurl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToMemory);
        gCurl->easy_setopt(easy, CURLOPT_WRITEDATA, &state);
        return {};
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(state.destinationPath).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    state.partPath = state.destinationPath + ".part";
    // Made afresh (a leftover goes first) and only as a plain file: a pipe there would hold the worker.
    ::unlink(state.partPath.c_str());
    const int fd = BoundedFile::OpenRegular(state.partPath, O_WRONLY | O_CREAT | O_EXCL);
    state.file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    // When fdopen fails the descriptor is still ours to close; when it succeeds, fclose in
    // closeFile closes it.
    if (!state.file && fd >= 0)
        ::close(fd);
    if (!state.file) {
        state.partPath.clear();
        return "cannot open " + state.destinationPath + ".part for writing";
    }
    // Lets libcurl refuse a body whose announced length is already too large. writeToFile counts
    // the bytes as well, for answers that announce no length.
    gCurl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(WebRequest::MaxDownloadBytes));
    gCurl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToFile);
    gCurl->easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    return {};
}

// Turns libcurl's result into the request's outcome. A 404 arrives with CURLE_OK, so it becomes a
// protocol error with the text "HTTP 404" and its part file is removed. The easy handle must still
// exist, because the status is read from it.
void finish(CURL* easy, WebRequestState& state, CURLcode code)
{
    long status = 0;
    gCurl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const bool networkError = code != CURLE_OK;
    const bool protocolError = !networkError && isHttpUrl(state.url) && status >= 400;
    // Done before Complete, so that a caller who sees a successful download finds the file already
    // at its destination.
    closeFile(state, !networkError && !protocolError);
    if (networkError && state.toMemory) {
        std::lock_guard lock(state.mutex);
        state.response.clear();  // a transfer cut short leaves no partial answer
    }
    if (state.done.load())
        return;  // closeFile reported a failed rename
    std::string message;
    if (networkError)
        message = gCurl->easy_strerror(code);
    else if (protocolError)
        message = "HTTP " + std::to_string(status);
    state.Complete(networkError, protocolError, status, std::move(message));
}

}  // namespace

namespace {
// Lets Alive answer without calling Instance, which would create the worker. True from the end of
// the constructor until Stop begins, also when libcurl could not be loaded.
std::atomic<bool> gWorkerAlive{false};
}

bool WebWorker::Alive()
{
    return gWorkerAlive.load();
}

WebWorker& WebWorker::Instance()
{
    // Stopped at process exit. A worker that does not stop in time (stuck in a call libcurl
    // cannot cut short) is left running, and its memory with it, rather than holding up the exit.
    struct Holder {
        // Held by pointer so that it can be left undeleted: after a failed Stop the detached
        // thread still uses its members.
        WebWorker* worker = new WebWorker();
        ~Holder()
        {
            if (worker->Stop(kExitWait))
                delete worker;
        }
    };
    static Holder holder;
    return *holder.worker;
}

WebWorker::WebWorker()
{
    // Both statics are complete before Instance's holder is, so at exit they are destroyed after
    // it, and the worker's cleanup can still call through the table.
    static CurlApi curl;
    static const std::string missing = curl.Load();
    if (!missing.empty()) {
        // Every request then fails at once as a network error, and the game goes on offline.
        Log::Error("[WebWorker] no libcurl, web requests fail: " + missing);
        mUnavailable = "no libcurl: " + missing;
        // There is no thread to wait for, so Stop returns at once.
        mFinished = true;
        gWorkerAlive.store(true);
        return;
    }
    gCurl = &curl;
    // Global set-up and the multi handle come before the thread starts, since run uses both
    // without a lock.
    gCurl->global_init(CURL_GLOBAL_DEFAULT);
    mMulti = gCurl->multi_init();
    mThread = std::thread([this] {
        run();
        // Joining a thread has no time limit, so the end of run is announced through this flag,
        // which Stop can wait for with one.
        std::lock_guard lock(mMutex);
        mFinished = true;
        mFinishedChanged.notify_all();
    });
    gWorkerAlive.store(true);
}

// Asks the thread to end and waits at most the given time. True means it has been joined and the
// object may be deleted; false means it was detached and still uses the object, which must then
// stay alive.
bool WebWorker::Stop(std::chrono::milliseconds wait)
{
    gWorkerAlive.store(false);
    std::unique_lock lock(mMutex);
    mStop = true;
    lock.unlock();
    // Cuts short a poll in progress, so the thread sees mStop without waiting out the poll's time
    // limit.
    Wake();
    lock.lock();
    // The predicate is tested first, so a thread that finished before this point is not missed.
    if (!mFinishedChanged.wait_for(lock, wait, [this] { return mFinished; })) {
        lock.unlock();
        mThread.detach();
        return false;
    }
    lock.unlock();
    if (mThread.joinable())
        mThread.join();
    return true;
}

WebWorker::~WebWorker()
{
    // After a successful Stop the thread is already joined and this is skipped. It must have ended
    // before the multi handle is cleaned up, because run uses that handle and takes the remaining
    // transfers off it on its way out.
    if (mThread.joinable())
        Stop(std::chrono::hours(1));
    if (!gCurl)
        return;
    gCurl->multi_cleanup(static_cast<CURLM*>(mMulti));
    gCurl->global_cleanup();
}

void WebWorker::Submit(std::shared_ptr<WebRequestState> request)
{
    if (!mUnavailable.empty()) {
        request->Complete(true, false, 0, mUnavailable);
        return;
    }
    {
        std::lock_guard lock(mMutex);
        mPending.push_back(std::move(request));
    }
    // Comes after the push: a wake-up sent earlier could find the queue empty and leave the
    // request until the next pass.
    Wake();
}

void WebWorker::Wake()
{
    // The handle is null when libcurl is unavailable, and gCurl is then null too.
    if (mMulti)
        gCurl->multi_wakeup(static_cast<CURLM*>(mMulti));
}

// Each pass takes in new requests, drops aborted ones, lets libcurl move data, completes finished
// transfers and then sleeps. The active list belongs to this thread alone and needs no lock.
void WebWorker::run()
{
    auto* multi = static_cast<CURLM*>(mMulti);
    std::vector<Active> active;
    for (;;) {
        std::deque<std::shared_ptr<WebRequestState>> incoming;
        bool stop;
        {
            // Held only for the swap, so Submit does not wait behind file or network work. Taking
            // the stop flag under the same lock means requests queued before the stop are
            // completed as aborted below.
            std::lock_guard lock(mMutex);
            incoming.swap(mPending);
            stop = mStop;
        }
        for (auto& state : incoming) {
            if (stop || state->abortRequested.load()) {
                state->Complete(true, false, 0, "aborted");
                continue;
            }
            // A local file is read here at once, bounded, and never by waiting on a pipe in its place.
            if (FileRequest::Handles(state->url)) {
                // Runs to its end on this thread, so other transfers stand still during a long
                // copy.
                FileRequest::Run(*state);
                continue;
            }
            CURL* easy = gCurl->easy_init();
            const std::string error = easy ? prepare(easy, *state) : "cannot create a request";
            if (!error.empty()) {
                if (easy)
                    gCurl->easy_cleanup(easy);
                state->Complete(true, false, 0, error);
                continue;
            }
            curl_slist* headers = nullptr;
            if (state->post && !state->contentType.empty()) {
                headers = gCurl->slist_append(headers, ("Content-Type: " + state->contentType).c_str());
                // An Expect header with no value stops libcurl from sending "Expect: 100-continue"
                // and waiting for the server's go-ahead before a larger body.
                headers = gCurl->slist_append(headers, "Expect:");
                gCurl->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
            }
            gCurl->multi_add_handle(multi, easy);
            // Moving the shared_ptr leaves the state at the same address, so the pointers given to
            // libcurl in prepare stay valid.
            active.push_back({easy, std::move(state), headers});
        }

        for (auto it = active.begin(); it != active.end();) {
            if (stop || it->state->abortRequested.load()) {
                // The handle leaves the multi handle first, so no callback can write to the file
                // once it is closed.
                gCurl->multi_remove_handle(multi, it->easy);
                closeFile(*it->state, false);
                it->state->Complete(true, false, 0, "aborted");
                gCurl->easy_cleanup(it->easy);
                gCurl->slist_free_all(it->headers);
                it = active.erase(it);
            } else {
                ++it;
            }
        }
        // By now every active transfer has been completed as aborted and its handle freed.
        if (stop)
            return;

        int running = 0;
        gCurl->multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = gCurl->multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            CURL* easy = msg->easy_handle;
            // Copied out now, because the message is no longer valid once its handle is removed.
            const CURLcode code = msg->data.result;
            // Transfers finish in any order, so the entry is looked up by its handle.
            auto it = std::find_if(active.begin(), active.end(), [&](const Active& a) { return a.easy == easy; });
            gCurl->multi_remove_handle(multi, easy);
            curl_slist* headers = nullptr;
            if (it != active.end()) {
                finish(easy, *it->state, code);
                // Saved before the entry is erased, as the list is freed only after the easy
                // handle.
                headers = it->headers;
                active.erase(it);
            }
            gCurl->easy_cleanup(easy);
            gCurl->slist_free_all(headers);
        }
        // Sleeps until there is socket activity, a Wake or 200 ms have passed. A Wake that arrives
        // before the call is not lost: it makes this poll return at once.
        gCurl->multi_poll(multi, nullptr, 0, 200, nullptr);
    }
}

}  // namespace eng
