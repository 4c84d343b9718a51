#include "engine/net/WebWorker.h"

#include "engine/core/BoundedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/net/FileRequest.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestState.h"

namespace eng {

namespace {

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

struct Active {
    CURL* easy;
    std::shared_ptr<WebRequestState> state;
    curl_slist* headers = nullptr;
};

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
    curl_easy_setopt(easy, CURLOPT_URL, state.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A name lookup still running when its request goes (an abort, the game quitting) is left
    // to finish on its own thread instead of being waited for: offline that wait is seconds.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, state.timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(state.timeoutMs, 10000L));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "seekcozy");
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &state);
    if (state.head) {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discardBody);
        return {};
    }
    if (state.toMemory) {
        if (state.post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, state.postBody.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(state.postBody.size()));
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToMemory);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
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
    if (!state.file && fd >= 0)
        ::close(fd);
    if (!state.file) {
        state.partPath.clear();
        return "cannot open " + state.destinationPath + ".part for writing";
    }
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(WebRequest::MaxDownloadBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    return {};
}

void finish(CURL* easy, WebRequestState& state, CURLcode code)
{
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const bool networkError = code != CURLE_OK;
    const bool protocolError = !networkError && isHttpUrl(state.url) && status >= 400;
    closeFile(state, !networkError && !protocolError);
    if (networkError && state.toMemory) {
        std::lock_guard lock(state.mutex);
        state.response.clear();  // a transfer cut short leaves no partial answer
    }
    if (state.done.load())
        return;  // closeFile reported a failed rename
    std::string message;
    if (networkError)
        message = curl_easy_strerror(code);
    else if (protocolError)
        message = "HTTP " + std::to_string(status);
    state.Complete(networkError, protocolError, status, std::move(message));
}

}  // namespace

namespace {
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
    curl_global_init(CURL_GLOBAL_DEFAULT);
    mMulti = curl_multi_init();
    mThread = std::thread([this] {
        run();
        std::lock_guard lock(mMutex);
        mFinished = true;
        mFinishedChanged.notify_all();
    });
    gWorkerAlive.store(true);
}

bool WebWorker::Stop(std::chrono::milliseconds wait)
{
    gWorkerAlive.store(false);
    std::unique_lock lock(mMutex);
    mStop = true;
    lock.unlock();
    Wake();
    lock.lock();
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
    if (mThread.joinable())
        Stop(std::chrono::hours(1));
    curl_multi_cleanup(static_cast<CURLM*>(mMulti));
    curl_global_cleanup();
}

void WebWorker::Submit(std::shared_ptr<WebRequestState> request)
{
    {
        std::lock_guard lock(mMutex);
        mPending.push_back(std::move(request));
    }
    Wake();
}

void WebWorker::Wake()
{
    if (mMulti)
        curl_multi_wakeup(static_cast<CURLM*>(mMulti));
}

void WebWorker::run()
{
    auto* multi = static_cast<CURLM*>(mMulti);
    std::vector<Active> active;
    for (;;) {
        std::deque<std::shared_ptr<WebRequestState>> incoming;
        bool stop;
        {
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
                FileRequest::Run(*state);
                continue;
            }
            CURL* easy = curl_easy_init();
            const std::string error = easy ? prepare(easy, *state) : "cannot create a request";
            if (!error.empty()) {
                if (easy)
                    curl_easy_cleanup(easy);
                state->Complete(true, false, 0, error);
                continue;
            }
            curl_slist* headers = nullptr;
            if (state->post && !state->contentType.empty()) {
                headers = curl_slist_append(headers, ("Content-Type: " + state->contentType).c_str());
                headers = curl_slist_append(headers, "Expect:");
                curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
            }
            curl_multi_add_handle(multi, easy);
            active.push_back({easy, std::move(state), headers});
        }

        for (auto it = active.begin(); it != active.end();) {
            if (stop || it->state->abortRequested.load()) {
                curl_multi_remove_handle(multi, it->easy);
                closeFile(*it->state, false);
                it->state->Complete(true, false, 0, "aborted");
                curl_easy_cleanup(it->easy);
                curl_slist_free_all(it->headers);
                it = active.erase(it);
            } else {
                ++it;
            }
        }
        if (stop)
            return;

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            auto it = std::find_if(active.begin(), active.end(), [&](const Active& a) { return a.easy == easy; });
            curl_multi_remove_handle(multi, easy);
            curl_slist* headers = nullptr;
            if (it != active.end()) {
                finish(easy, *it->state, code);
                headers = it->headers;
                active.erase(it);
            }
            curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
        }
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
}

}  // namespace eng
