#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

struct WebRequestState;

// One web request, run by libcurl on the engine's web worker thread. The main thread starts it,
// then polls IsDone() (typically from a task, once per frame) and reads the result flags.
// Supported addresses: http://, https:// and file://.
class WebRequest {
public:
    enum class Method { Head, Get, Post };

    // The most a GET writes; a longer body fails the transfer with a network error and leaves no file.
    static constexpr std::int64_t MaxDownloadBytes = 256ll * 1024 * 1024;

    // HEAD probe: only the status line and headers are fetched.
    static std::shared_ptr<WebRequest> Head(std::string url, double timeoutSeconds = 10.0);
    // GET whose body is written to destinationPath. The body goes to "<destinationPath>.part" first and
    // is renamed over the destination only when the whole transfer succeeded, so a failed or aborted
    // download never leaves a torn file behind and never damages an older copy.
    static std::shared_ptr<WebRequest> GetToFile(std::string url, std::string destinationPath,
                                                 double timeoutSeconds = 60.0);

    // GET whose body is kept in memory (at most maxBytes; a longer answer fails as a network error).
    static std::shared_ptr<WebRequest> GetText(std::string url, double timeoutSeconds = 10.0,
                                               std::size_t maxBytes = 64UL * 1024);
    // POST of `body`; the answer's body is kept in memory like GetText.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType,
                                            double timeoutSeconds = 10.0, std::size_t maxBytes = 64UL * 1024);

    // While the network is switched off (the --offline run option) every request fails at once with a
    // network error, as on a device without a connection.
    static void SetNetworkDisabled(bool disabled);
    static bool NetworkDisabled();
    // How many requests of the process have been started and have not completed yet.
    static int UnfinishedCount();

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const;
    // The address could not be reached at all: name resolution, connection refused, time-out, TLS,
    // a file that cannot be read, an aborted request, a disabled network.
    bool IsNetworkError() const;
    // The server answered with an HTTP error status (400 and above).
    bool IsProtocolError() const;
    bool Succeeded() const { return IsDone() && !IsNetworkError() && !IsProtocolError(); }
    long ResponseCode() const;
    std::string Error() const;           // empty when there was none
    std::uint64_t BytesReceived() const; // body bytes written (GET)
    std::string ResponseText() const;    // GetText and Post: the answer's body

    const std::string& Url() const { return mUrl; }
    Method GetMethod() const { return mMethod; }

    // Stops a running request; it completes with a network error. Dropping the last reference to a
    // request that has not finished aborts it too.
    void Abort();

private:
    WebRequest(Method method, std::string url, std::string destinationPath, double timeoutSeconds);
    static std::shared_ptr<WebRequest> submit(std::shared_ptr<WebRequest> request);

    Method mMethod;
    std::string mUrl;
    std::shared_ptr<WebRequestState> mState;
};

}  // namespace eng
