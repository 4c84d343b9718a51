#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

struct WebRequestState;

// The one thread that runs every web request of the process through a libcurl multi handle.
// Started on first use, stopped (pending requests aborted) at process exit, which waits for it
// at most kExitWait.
class WebWorker {
public:
    static WebWorker& Instance();
    // False once the worker has been stopped at process exit.
    static bool Alive();

    void Submit(std::shared_ptr<WebRequestState> request);
    // Wakes the worker so it notices an abort flag at once.
    void Wake();

    // Aborts everything and waits up to `wait` for the thread to end; false (thread detached,
    // the worker must then be left alive) when it did not.
    bool Stop(std::chrono::milliseconds wait);

    static constexpr std::chrono::milliseconds kExitWait{250};

    ~WebWorker();
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

private:
    WebWorker();
    void run();

    std::mutex mMutex;
    std::deque<std::shared_ptr<WebRequestState>> mPending;
    bool mStop = false;
    bool mFinished = false;
    std::condition_variable mFinishedChanged;
    void* mMulti = nullptr;  // CURLM*, kept out of the header
    std::string mUnavailable;  // why no request can be sent (libcurl missing), else empty
    std::thread mThread;
};

}  // namespace eng
