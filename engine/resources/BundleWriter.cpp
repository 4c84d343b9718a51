/*
 * Collects named byte blocks in memory and writes them out as one zip. Write fills a temporary
 * file and renames it onto the target, so a failure before the rename leaves an existing bundle as
 * it was.
 */
#include "engine/resources/BundleWriter.h"

#include "engine/core/Log.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>

namespace eng {

void BundleWriter::Add(std::string entryName, std::vector<uint8_t> bytes)
{
    mFiles.emplace_back(std::move(entryName), std::move(bytes));
}

void BundleWriter::AddText(std::string entryName, const std::string& text)
{
    Add(std::move(entryName), std::vector<uint8_t>(text.begin(), text.end()));
}

bool BundleWriter::Write(const std::string& path, std::string* error) const
{
    auto fail = [&](const std::string& message) {
        Log::Error("[BundleWriter] " + path + ": " + message);
        if (error)
            *error = message;
        return false;
    };
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), ec);
    const std::string tmp = path + ".tmp";
    // Clears a leftover from an earlier attempt; a file that is not there is no error.
    std::filesystem::remove(tmp, ec);
    int err = 0;
    zip_t* zip = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!zip)
        return fail("cannot create (libzip error " + std::to_string(err) + ")");
    for (const auto& [name, bytes] : mFiles) {
        // libzip borrows these bytes until zip_close, so mFiles must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        // A repeated name replaces the earlier entry. Once added, the source belongs to the
        // archive; on failure it is still ours to free.
        if (!src || zip_file_add(zip, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            const std::string why = zip_strerror(zip);
            if (src)
                zip_source_free(src);
            zip_discard(zip);
            return fail("cannot add " + name + ": " + why);
        }
    }
    // The data is written here. A failed close leaves the archive open, hence the discard.
    if (zip_close(zip) != 0) {
        const std::string why = zip_strerror(zip);
        zip_discard(zip);
        return fail("cannot write: " + why);
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec)
        return fail("cannot move into place: " + ec.message());
    return true;
}

} // namespace eng
