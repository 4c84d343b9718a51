#include "engine/net/FileRequest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequestState.h"

namespace eng {

namespace {

constexpr const char* kPrefix = "file://";

std::string pathOf(const std::string& url)
{
    return url.substr(std::char_traits<char>::length(kPrefix));
}

void fail(WebRequestState& state, const std::string& path, const std::string& error)
{
    state.Complete(true, false, 0, error.empty() ? "cannot read " + path : error);
}

// One write may take only part of the data: if 40000 of 65536 bytes go through, the loop comes
// round for the other 25536. A result of 0 counts as failure, so the loop cannot spin without
// progress.
bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Copies the open source into `out` a chunk at a time, so a large file never sits in memory whole.
// Empty when it went through; otherwise why it did not.
std::string copyBounded(int in, int out, std::uint64_t maxBytes, WebRequestState& state, std::uint64_t& copied)
{
    std::vector<char> chunk(std::size_t{64} * 1024);
    copied = 0;
    for (;;) {
        // Checked once per chunk, so an abort stops even a large copy after at most 64 KiB more.
        if (state.abortRequested.load())
            return "aborted";
        const ssize_t n = ::read(in, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return "cannot read";
        if (n == 0)
            return {};
        // Counted before the write, so the chunk that crosses the limit is not written.
        copied += static_cast<std::uint64_t>(n);
        if (copied > maxBytes)  // it grew while it was read
            return "larger than " + std::to_string(maxBytes) + " bytes";
        if (!writeAll(out, chunk.data(), static_cast<std::size_t>(n)))
            return "cannot write";
    }
}

void copyToFile(WebRequestState& state, const std::string& path, std::uint64_t maxBytes)
{
    std::string error;
    const int in = BoundedFile::OpenRegular(path, O_RDONLY, &error);
    if (in < 0) {
        fail(state, path, error);
        return;
    }
    // Asks the open descriptor, not the path, so the size belongs to the very file that is read.
    // An oversized file is refused before anything is created at the destination.
    struct stat st{};
    if (::fstat(in, &st) != 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(in);
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        Log::Error("[FileRequest] refused " + path + ": " + error);
        fail(state, path, path + ": " + error);
        return;
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(state.destinationPath).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    const std::string part = state.destinationPath + ".part";
    // Made afresh (a leftover goes first) and only as a plain file, like a download's.
    ::unlink(part.c_str());
    const int out = BoundedFile::OpenRegular(part, O_WRONLY | O_CREAT | O_EXCL);
    if (out < 0) {
        ::close(in);
        fail(state, path, "cannot open " + part + " for writing");
        return;
    }
    std::uint64_t copied = 0;
    error = copyBounded(in, out, maxBytes, state, copied);
    ::close(in);
    // A close can still report a write that failed late, so success is decided only after it. An
    // earlier error keeps its own text.
    if (::close(out) != 0 && error.empty())
        error = "cannot write";
    if (error.empty()) {
        std::filesystem::rename(part, state.destinationPath, ec);
        if (ec)
            error = "cannot replace " + state.destinationPath + ": " + ec.message();
    }
    if (!error.empty()) {
        std::filesystem::remove(part, ec);
        fail(state, path, error == "aborted" ? error : path + ": " + error);
        return;
    }
    {
        // This scope must end before Complete, which locks the same non-recursive mutex.
        std::lock_guard lock(state.mutex);
        state.bytesReceived = copied;
    }
    state.Complete(false, false, 0, {});
}

void readToMemory(WebRequestState& state, const std::string& path)
{
    std::string error;
    auto text = BoundedFile::ReadText(path, state.maxResponseBytes, &error);
    if (!text) {
        fail(state, path, error.rfind("larger", 0) == 0 ? path + ": " + error : error);
        return;
    }
    {
        std::lock_guard lock(state.mutex);
        // The size is taken before the text is moved away.
        state.bytesReceived = text->size();
        state.response = std::move(*text);
    }
    state.Complete(false, false, 0, {});
}

}  // namespace

bool FileRequest::Handles(const std::string& url)
{
    return url.rfind(kPrefix, 0) == 0;
}

void FileRequest::Run(WebRequestState& state, std::uint64_t maxFileBytes)
{
    const std::string path = pathOf(state.url);
    if (state.abortRequested.load()) {
        state.Complete(true, false, 0, "aborted");
        return;
    }
    // A HEAD succeeds if the file can be opened; no content is read.
    if (state.head) {
        std::string error;
        const int fd = BoundedFile::OpenRegular(path, O_RDONLY, &error);
        if (fd < 0) {
            fail(state, path, error);
            return;
        }
        ::close(fd);
        state.Complete(false, false, 0, {});
        return;
    }
    if (state.toMemory)
        readToMemory(state, path);
    else
        copyToFile(state, path, maxFileBytes);
}

}  // namespace eng
