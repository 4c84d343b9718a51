#pragma once
// For tests that put a FIFO where a file is expected: a reader that opens or reads it the ordinary
// way blocks until someone opens the other end, so the work runs on a thread that is unblocked
// (by opening each FIFO from both ends) if it has not returned in time.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// False when `work` had not returned within three seconds and had to be unblocked.
inline bool ReturnsWithoutWaiting(const std::function<void()>& work, const std::vector<std::string>& fifos)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread worker([work, done] {
        work();
        *done = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!*done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool inTime = *done;
    while (!*done) {
        for (const std::string& fifo : fifos) {
            const int r = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            const int w = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (w >= 0)
                ::close(w);
            if (r >= 0)
                ::close(r);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
    return inTime;
}

}  // namespace testsupport
