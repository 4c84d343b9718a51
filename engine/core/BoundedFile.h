#pragma once
// Reads of files that come from outside the program (content, downloads, the data folder) with a
// stated maximum size. Only plain files are read (a device or a pipe has no end to trust); a file
// whose size is above the maximum is refused unread, and one that grows while it is read is read
// in chunks and refused once it passes the maximum, so nothing a file claims or does can make the
// reader allocate more than the maximum.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class BoundedFile {
public:
    // The whole file, or nothing (error filled) when it cannot be opened, is no plain file or holds
    // more than maxBytes. A missing file fills error with "not found: <path>" and logs nothing; a
    // refused one is logged ("[BoundedFile] refused <path>: <why>"), as it is never a normal outcome.
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path, std::size_t maxBytes,
                                                              std::string* error = nullptr);
    static std::optional<std::string> ReadText(const std::string& path, std::size_t maxBytes,
                                               std::string* error = nullptr);
    // At most maxBytes from `offset` on (less at the end of the file, nothing past it), for files
    // that are read a piece at a time. Refused like ReadText when the file is no plain file.
    static std::optional<std::string> ReadTextAt(const std::string& path, std::uint64_t offset, std::size_t maxBytes,
                                                 std::string* error = nullptr);

    // Opens `path` with the open(2) `flags` without ever waiting on it: a pipe or a device in its
    // place is refused (logged as above, -1 returned) instead of blocking the caller until a
    // writer or reader turns up, and with O_CREAT a link in its place is refused too, so a write
    // never lands somewhere else. The descriptor returned is blocking again and the caller closes it.
    static int OpenRegular(const std::string& path, int flags, std::string* error = nullptr);
};

} // namespace eng
