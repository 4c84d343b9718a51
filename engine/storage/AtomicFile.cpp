/*
 * Replaces a file in a fixed order: ensure the folder, write and flush a temporary beside the
 * target, rename it over the target, then flush the folder. The temporary's name depends only on
 * the path, so two writes to one path must not overlap.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/core/BoundedFile.h"

#include "engine/core/Paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace eng {

namespace {

// write may accept fewer bytes than asked, so the loop resumes at done: if 6 of 10 bytes went out,
// the next call sends the remaining 4.
bool WriteAll(int fd, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, const std::string& text, std::string* error)
{
    auto fail = [error](std::string message) {
        if (error)
            *error = std::move(message);
        return false;
    };
    const std::string dir = std::filesystem::path(path).parent_path().string();
    if (!dir.empty())
        Paths::EnsureDir(dir);
    const std::string tmp = path + ".tmp";
    // A leftover under the temporary name goes first, so a pipe or a link there can neither block
    // nor redirect the write.
    ::unlink(tmp.c_str());
    const int fd = BoundedFile::OpenRegular(tmp, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0)
        return fail("cannot write " + tmp + ": " + std::strerror(errno));
    // The flush comes before the rename, so the final name cannot point at data that has not
    // reached the disk.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved at once because close and unlink may overwrite errno.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(tmp.c_str());
        return fail("cannot write " + tmp + ": " + std::strerror(writeErrno));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace " + path + ": " + std::strerror(renameErrno));
    }
    // The new file is already in place, so a failure here is not reported.
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace eng
