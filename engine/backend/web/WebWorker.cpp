// The browser build's web worker: there are no threads, so every request is handed to the browser
// through emscripten_fetch and completes from the browser's own event loop, between frames. The
// main thread polls the shared state exactly as it does on the desktop. file:// addresses are read
// from the in-memory file system at once (FileRequest, as on the desktop).
#include "engine/net/WebWorker.h"

#include <emscripten/fetch.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/BoundedFile.h"
#include "engine/net/FileRequest.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestState.h"

namespace eng {

namespace {

std::atomic<bool> gWorkerAlive{false};

struct InFlight {
    std::shared_ptr<WebRequestState> state;
    emscripten_fetch_t* fetch = nullptr;
    bool closing = false;
    // Kept alive until the fetch ends: the browser reads them when it sends.
    std::vector<const char*> headers;
    std::string contentTypeHeader;
};

std::vector<InFlight*> gInFlight;

void Forget(InFlight* flight)
{
    gInFlight.erase(std::remove(gInFlight.begin(), gInFlight.end(), flight), gInFlight.end());
    delete flight;
}

// Keeps an answer asked for in memory, bounded as on the desktop: a larger one fails the request and
// leaves no part of it behind.
bool KeepBody(WebRequestState& state, const char* data, std::uint64_t size, std::string& error)
{
    std::lock_guard lock(state.mutex);
    if (size > state.maxResponseBytes) {
        state.response.clear();
        error = "the answer is larger than " + std::to_string(state.maxResponseBytes) + " bytes";
        return false;
    }
    state.response.assign(data, static_cast<std::size_t>(size));
    state.bytesReceived = size;
    return true;
}

// Writes the body to "<destination>.part" and renames it over the destination only when complete.
// The bound and the plain-file-only open are the desktop download's.
bool WriteBody(WebRequestState& state, const char* data, std::uint64_t size, std::string& error)
{
    if (size > static_cast<std::uint64_t>(WebRequest::MaxDownloadBytes)) {
        error = "the body is larger than " + std::to_string(WebRequest::MaxDownloadBytes) + " bytes";
        return false;
    }
    const std::string part = state.destinationPath + ".part";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(state.destinationPath).parent_path(), ec);
    ::unlink(part.c_str());
    const int fd = BoundedFile::OpenRegular(part, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0) {
        error = "cannot open " + part + " for writing";
        return false;
    }
    bool written = true;
    for (std::uint64_t done = 0; written && done < size;) {
        const ssize_t n = ::write(fd, data + done, static_cast<std::size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written)
            done += static_cast<std::uint64_t>(n);
    }
    if (::close(fd) != 0)
        written = false;
    if (!written) {
        error = "cannot write " + part;
        std::filesystem::remove(part, ec);
        return false;
    }
    std::filesystem::rename(part, state.destinationPath, ec);
    if (ec) {
        error = "cannot replace " + state.destinationPath + ": " + ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    std::lock_guard lock(state.mutex);
    state.bytesReceived = size;
    return true;
}

void OnSuccess(emscripten_fetch_t* fetch)
{
    auto* flight = static_cast<InFlight*>(fetch->userData);
    WebRequestState& state = *flight->state;
    const long code = fetch->status;
    if (code >= 400) {
        state.Complete(false, true, code, "HTTP " + std::to_string(code));
    } else if (state.head) {
        state.Complete(false, false, code, {});
    } else {
        std::string error;
        const bool kept = state.toMemory ? KeepBody(state, fetch->data, fetch->numBytes, error)
                                         : WriteBody(state, fetch->data, fetch->numBytes, error);
        if (kept)
            state.Complete(false, false, code, {});
        else
            state.Complete(true, false, code, error);
    }
    const bool closing = flight->closing;
    Forget(flight);
    if (!closing)
        emscripten_fetch_close(fetch);
}

void OnError(emscripten_fetch_t* fetch)
{
    auto* flight = static_cast<InFlight*>(fetch->userData);
    WebRequestState& state = *flight->state;
    const long code = fetch->status;
    // The browser reports status 0 when it never reached the server (offline, refused, time-out).
    if (flight->closing)
        state.Complete(true, false, 0, "aborted");
    else if (code >= 400 && code < 600)
        state.Complete(false, true, code, "HTTP " + std::to_string(code));
    else
        state.Complete(true, false, 0, fetch->statusText[0] ? fetch->statusText : "network error");
    const bool closing = flight->closing;
    Forget(flight);
    if (!closing)
        emscripten_fetch_close(fetch);
}

}  // namespace

bool WebWorker::Alive()
{
    return gWorkerAlive.load();
}

WebWorker& WebWorker::Instance()
{
    static WebWorker worker;
    return worker;
}

WebWorker::WebWorker()
{
    gWorkerAlive.store(true);
}

WebWorker::~WebWorker()
{
    gWorkerAlive.store(false);
    const std::vector<InFlight*> open = gInFlight;
    for (InFlight* flight : open) {
        flight->closing = true;
        emscripten_fetch_close(flight->fetch);  // calls OnError, which forgets it
    }
}

void WebWorker::Submit(std::shared_ptr<WebRequestState> request)
{
    if (request->abortRequested.load()) {
        request->Complete(true, false, 0, "aborted");
        return;
    }
    if (FileRequest::Handles(request->url)) {
        FileRequest::Run(*request);
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, request->head ? "HEAD" : request->post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(request->timeoutMs);
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    auto* flight = new InFlight{request, nullptr, false, {}, {}};
    if (request->post) {
        // The body lives in the request's state, which the flight holds until the fetch ends.
        attr.requestData = request->postBody.data();
        attr.requestDataSize = request->postBody.size();
        if (!request->contentType.empty()) {
            flight->contentTypeHeader = request->contentType;
            flight->headers = {"Content-Type", flight->contentTypeHeader.c_str(), nullptr};
            attr.requestHeaders = flight->headers.data();
        }
    }
    attr.userData = flight;
    gInFlight.push_back(flight);
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request->url.c_str());
    // A request the browser fails at once has already been reported (and forgotten) by OnError.
    if (std::find(gInFlight.begin(), gInFlight.end(), flight) == gInFlight.end())
        return;
    flight->fetch = fetch;
    if (!fetch) {
        Forget(flight);
        request->Complete(true, false, 0, "the browser refused the request");
    }
}

void WebWorker::Wake()
{
    // Aborts asked for since the last call end their fetches now.
    const std::vector<InFlight*> open = gInFlight;
    for (InFlight* flight : open) {
        if (!flight->state->abortRequested.load())
            continue;
        flight->closing = true;
        emscripten_fetch_close(flight->fetch);
    }
}

void WebWorker::run() {}

}  // namespace eng
