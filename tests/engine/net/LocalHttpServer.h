#pragma once

// A tiny HTTP server on 127.0.0.1 for tests: every connection gets the same canned answer.
// Header-only so other test programs (tests/ads) can include it too.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    enum class Mode { Answer, Silent };  // Silent accepts the connection and never answers

    explicit LocalHttpServer(int status = 200, std::string body = "hello", Mode mode = Mode::Answer)
        : mStatus(status), mBody(std::move(body)), mMode(mode)
    {
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            throw std::system_error(errno, std::generic_category(), "test server: bind");
        ::listen(mListen, 16);
        socklen_t len = sizeof addr;
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len);
        mPort = ntohs(addr.sin_port);
        mThread = std::thread([this] { run(); });
    }

    ~LocalHttpServer()
    {
        mStop = true;
        mThread.join();
        for (int fd : mHeld)
            ::close(fd);
        ::close(mListen);
    }

    void SetStatus(int status) { mStatus = status; }
    void SetMode(Mode mode) { mMode = mode; }
    int Port() const { return mPort; }
    std::string Url(const std::string& path = "/") const
    {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }
    // The request lines seen so far ("HEAD / HTTP/1.1", ...).
    std::vector<std::string> Requests() const
    {
        std::lock_guard lock(mMutex);
        return mRequests;
    }
    // The bodies of the requests seen so far (empty for HEAD and GET), in the same order.
    std::vector<std::string> Bodies() const
    {
        std::lock_guard lock(mMutex);
        return mBodies;
    }

    // An address on which nothing listens: connecting to it is refused. The port stays bound (and
    // never listening) for the whole run, so no other server, in this process or in a test running
    // beside it, can be given it and answer.
    static std::string RefusingUrl()
    {
        static const int port = [] {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
                throw std::system_error(errno, std::generic_category(), "closed port: bind");
            socklen_t len = sizeof addr;
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
            return static_cast<int>(ntohs(addr.sin_port)); // fd is kept open on purpose
        }();
        return "http://127.0.0.1:" + std::to_string(port) + "/";
    }

private:
    void run()
    {
        while (!mStop) {
            pollfd p{mListen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            int client = ::accept(mListen, nullptr, nullptr);
            if (client < 0)
                continue;
            serve(client);
        }
    }

    void serve(int client)
    {
        std::string request;
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                break;
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            request.append(buf, static_cast<size_t>(n));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        const size_t headerEnd = request.find("\r\n\r\n");
        std::string body = headerEnd == std::string::npos ? std::string() : request.substr(headerEnd + 4);
        const size_t expected = contentLength(request.substr(0, headerEnd));
        while (body.size() < expected) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0)
                break;
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            body.append(buf, static_cast<size_t>(n));
        }
        {
            std::lock_guard lock(mMutex);
            mRequests.push_back(line);
            mBodies.push_back(body);
        }
        if (mMode == Mode::Silent) {
            mHeld.push_back(client);  // keep it open, say nothing
            return;
        }
        const int status = mStatus;
        std::string response = "HTTP/1.1 " + std::to_string(status) + (status < 400 ? " OK" : " Error") +
                               "\r\nContent-Length: " + std::to_string(mBody.size()) +
                               "\r\nConnection: close\r\n\r\n";
        if (line.rfind("HEAD ", 0) != 0)
            response += mBody;
        ::send(client, response.data(), response.size(), MSG_NOSIGNAL);
        ::close(client);
    }

    static size_t contentLength(const std::string& headers)
    {
        std::string lower = headers;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t at = lower.find("content-length:");
        return at == std::string::npos ? 0 : std::strtoul(lower.c_str() + at + 15, nullptr, 10);
    }

    std::atomic<int> mStatus;
    std::string mBody;
    std::atomic<Mode> mMode;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
    mutable std::mutex mMutex;
    std::vector<std::string> mRequests;
    std::vector<std::string> mBodies;
    std::vector<int> mHeld;
};

}  // namespace testsupport
