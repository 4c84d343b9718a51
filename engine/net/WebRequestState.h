#pragma once

#include <atomic>
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

namespace eng {

// What the main thread and the web worker share about one request. The worker writes the result
// fields under the mutex and then sets done; the main thread reads them after seeing done.
struct WebRequestState {
    bool head = true;
    std::string url;
    std::string destinationPath;  // GET to a file only
    bool toMemory = false;        // the body is kept in `response` (GET text, POST)
    std::size_t maxResponseBytes = 64UL * 1024;
    bool post = false;
    std::string postBody;
    std::string contentType;
    long timeoutMs = 10000;

    std::atomic<bool> done{false};
    std::atomic<bool> abortRequested{false};

    mutable std::mutex mutex;
    bool networkError = false;
    bool protocolError = false;
    long responseCode = 0;
    std::string error;
    std::uint64_t bytesReceived = 0;
    std::string response;  // toMemory only; written by the worker before done

    // Worker-side only.
    std::FILE* file = nullptr;
    std::string partPath;

    // Requests of the process that have not completed yet.
    static inline std::atomic<int> unfinished{0};

    WebRequestState() { unfinished.fetch_add(1, std::memory_order_relaxed); }
    ~WebRequestState()
    {
        if (!done.load(std::memory_order_acquire))
            unfinished.fetch_sub(1, std::memory_order_relaxed);
    }
    WebRequestState(const WebRequestState&) = delete;
    WebRequestState& operator=(const WebRequestState&) = delete;

    void Complete(bool netError, bool protoError, long code, std::string message)
    {
        {
            std::lock_guard lock(mutex);
            networkError = netError;
            protocolError = protoError;
            responseCode = code;
            error = std::move(message);
        }
        if (!done.exchange(true, std::memory_order_acq_rel))
            unfinished.fetch_sub(1, std::memory_order_relaxed);
    }
};

}  // namespace eng
