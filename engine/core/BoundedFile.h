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
};

} // namespace eng
