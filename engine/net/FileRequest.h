#pragma once

#include <cstdint>
#include <string>

#include "engine/net/WebRequest.h"

namespace eng {

struct WebRequestState;

// Answers a file:// request at once, on the calling thread, for both web workers (libcurl's on the
// desktop, the browser's fetch): the address names a file of the local (or in-memory) file system.
// Only a plain file is read, and never by waiting on it (a pipe in its place would hold the worker
// for ever); a body past its bound fails like a download that runs over, and a copy to a file goes
// through "<destination>.part", so nothing but a whole file ever replaces the destination.
class FileRequest {
public:
    static bool Handles(const std::string& url);

    // Completes `state` (a HEAD, a GET to a file or a GET kept in memory). A file that cannot be read
    // (missing, no plain file, larger than maxFileBytes for a copy or than the request's own bound in
    // memory) completes with a network error and leaves the destination as it was.
    static void Run(WebRequestState& state, std::uint64_t maxFileBytes = WebRequest::MaxDownloadBytes);
};

}  // namespace eng
