#include "engine/core/BoundedFile.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {
namespace {

bool refuse(const std::string& path, const std::string& message, std::string* error)
{
    Log::Error("[BoundedFile] refused " + path + ": " + message);
    if (error)
        *error = message;
    return false;
}

// Opens for reading without waiting (a pipe with no writer would block open() itself) and keeps
// the descriptor only for a plain file. -1 with error filled otherwise; a missing file is not logged.
int openForRead(const std::string& path, struct stat* st, std::string* error)
{
    const int fd = BoundedFile::OpenRegular(path, O_RDONLY, error);
    if (fd >= 0 && ::fstat(fd, st) != 0) {
        ::close(fd);
        if (error)
            *error = "cannot read " + path;
        return -1;
    }
    return fd;
}

// Reads into `bytes` from `offset` until maxBytes + 1 bytes are in or the file ends; the extra byte
// tells a file of exactly maxBytes from a longer one.
template <typename Buffer>
bool readFrom(int fd, std::uint64_t offset, std::size_t maxBytes, Buffer& bytes)
{
    constexpr std::size_t Chunk = 64UL * 1024;
    std::size_t used = 0;
    for (;;) {
        const std::size_t room = std::min(Chunk, maxBytes + 1 - used);
        if (room == 0)
            break;
        bytes.resize(used + room);
        const ssize_t n = ::pread(fd, reinterpret_cast<char*>(bytes.data()) + used, room,
                                  static_cast<off_t>(offset + used));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    bytes.resize(used);
    return true;
}

template <typename Buffer>
std::optional<Buffer> ReadInto(const std::string& path, std::size_t maxBytes, std::string* error)
{
    struct stat st{};
    const int fd = openForRead(path, &st, error);
    if (fd < 0)
        return std::nullopt;
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        refuse(path, "larger than " + std::to_string(maxBytes) + " bytes", error);
        return std::nullopt;
    }
    Buffer bytes;
    const bool ok = readFrom(fd, 0, maxBytes, bytes);
    ::close(fd);
    if (!ok) {
        if (error)
            *error = "cannot read " + path;
        return std::nullopt;
    }
    if (bytes.size() > maxBytes) { // it grew while it was read
        refuse(path, "larger than " + std::to_string(maxBytes) + " bytes", error);
        return std::nullopt;
    }
    return bytes;
}

} // namespace

int BoundedFile::OpenRegular(const std::string& path, int flags, std::string* error)
{
    int extra = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (flags & O_CREAT)
        extra |= O_NOFOLLOW;
    const int fd = ::open(path.c_str(), flags | extra, 0644);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) {
            if (error)
                *error = "not found: " + path;
        } else if (err == ENXIO || err == ELOOP) {
            // ENXIO: a pipe with no reader opened for writing; ELOOP: a link where a file is written.
            refuse(path, "not a regular file", error);
        } else if (error) {
            *error = "cannot open " + path + ": " + std::strerror(err);
        }
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        refuse(path, "not a regular file", error);
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status != -1)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

std::optional<std::vector<std::uint8_t>> BoundedFile::ReadBytes(const std::string& path, std::size_t maxBytes,
                                                                std::string* error)
{
    return ReadInto<std::vector<std::uint8_t>>(path, maxBytes, error);
}

std::optional<std::string> BoundedFile::ReadText(const std::string& path, std::size_t maxBytes, std::string* error)
{
    return ReadInto<std::string>(path, maxBytes, error);
}

std::optional<std::string> BoundedFile::ReadTextAt(const std::string& path, std::uint64_t offset,
                                                   std::size_t maxBytes, std::string* error)
{
    struct stat st{};
    const int fd = openForRead(path, &st, error);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    const bool ok = maxBytes == 0 || readFrom(fd, offset, maxBytes - 1, text);
    ::close(fd);
    if (!ok) {
        if (error)
            *error = "cannot read " + path;
        return std::nullopt;
    }
    return text;
}

} // namespace eng
