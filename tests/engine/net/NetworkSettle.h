#pragma once
// For test worlds that drive simulated frames while real web requests run on the worker thread.
#include "engine/net/WebRequest.h"

#include <chrono>
#include <thread>

namespace testsupport {

// Gives the requests in flight real time to complete before the next simulated frame, so that an
// answer from a local server arrives within a frame or two of simulated time however loaded the
// machine is. Bounded per frame: a request that never answers still ends by the game's own
// time-outs, which the simulated clock reaches long before the request's real time-out.
inline void SettleNetwork(std::chrono::milliseconds limit = std::chrono::milliseconds(10))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (eng::WebRequest::UnfinishedCount() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

}  // namespace testsupport
