/*
 * Reads a whole file into a vector or a string under a size limit, both through one template. It
 * checks existence, file type and reported size, then reads in chunks and counts the bytes that
 * really arrive; that count is what finally enforces the limit. Refusals are logged, while a
 * missing, unopenable or unreadable file only fills the optional error.
 */
#include "engine/core/BoundedFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace eng {
namespace {

template <typename Buffer>
std::optional<Buffer> ReadInto(const std::string& path, std::size_t maxBytes, std::string* error)
{
    auto refuse = [&](const std::string& message) -> std::optional<Buffer> {
        Log::Error("[BoundedFile] refused " + path + ": " + message);
        if (error)
            *error = message;
        return std::nullopt;
    };
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        if (error)
            *error = "not found: " + path;
        return std::nullopt;
    }
    // A device or a pipe has no end to trust; only plain files are read.
    if (!std::filesystem::is_regular_file(status))
        return refuse("not a regular file");
    const std::uintmax_t reported = std::filesystem::file_size(path, ec);
    // A failed size query is not fatal, since the loop below applies the same limit.
    if (!ec && reported > maxBytes)
        return refuse("larger than " + std::to_string(maxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "cannot open " + path;
        return std::nullopt;
    }
    constexpr std::size_t Chunk = 64 * 1024;
    Buffer bytes;
    std::size_t used = 0;
    for (;;) {
        // One byte past the maximum tells a file of exactly maxBytes from a longer one.
        const std::size_t room = std::min(Chunk, maxBytes + 1 - used);
        // With maxBytes 100000 the first pass asks for 65536 bytes and the second for 34465. A
        // file of exactly 100000 leaves the second read one byte short, which ends the loop.
        bytes.resize(used + room);
        in.read(reinterpret_cast<char*>(bytes.data()) + used, static_cast<std::streamsize>(room));
        used += static_cast<std::size_t>(in.gcount());
        if (used > maxBytes) // it grew while it was read
            return refuse("larger than " + std::to_string(maxBytes) + " bytes");
        if (!in)
            break;
    }
    // Reaching the end also sets the fail bit, so bad() is what tells a read error from a normal
    // finish.
    if (in.bad()) {
        if (error)
            *error = "cannot read " + path;
        return std::nullopt;
    }
    // Cuts the unfilled tail of the last chunk; an empty file gives an empty buffer, not nullopt.
    bytes.resize(used);
    return bytes;
}

} // namespace

std::optional<std::vector<std::uint8_t>> BoundedFile::ReadBytes(const std::string& path, std::size_t maxBytes,
                                                                std::string* error)
{
    return ReadInto<std::vector<std::uint8_t>>(path, maxBytes, error);
}

std::optional<std::string> BoundedFile::ReadText(const std::string& path, std::size_t maxBytes, std::string* error)
{
    return ReadInto<std::string>(path, maxBytes, error);
}

} // namespace eng
