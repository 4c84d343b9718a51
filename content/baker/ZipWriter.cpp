/*
 * Collects named byte blobs in memory and writes them as one zip archive through libzip. The Add
 * overloads only queue entries; Write does all the file work and, being const, leaves the queue
 * intact. It builds the archive under a temporary name and renames it last, so a failed build does
 * not touch an existing file at the target path.
 */
#include "ZipWriter.h"

#include <zip.h>

#include <cstdio>
#include <ctime>

namespace baker {

void ZipWriter::Add(const std::string& name, std::vector<uint8_t> bytes)
{
    mEntries.push_back({name, std::move(bytes)});
}

void ZipWriter::Add(const std::string& name, const std::string& text)
{
    mEntries.push_back({name, std::vector<uint8_t>(text.begin(), text.end())});
}

static bool EndsWith(const std::string& s, const char* suffix)
{
    const std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool ZipWriter::Write(const std::string& path, std::string& error) const
{
    const std::string temp = path + ".tmp";
    std::remove(temp.c_str());
    int code = 0;
    zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        error = "cannot create " + temp + ": " + zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return false;
    }
    // 2020-01-01 00:00 local DOS time; any fixed value keeps the bytes stable.
    std::tm fixed{};
    // tm_year counts from 1900 and tm_mon from 0.
    fixed.tm_year = 120;
    fixed.tm_mon = 0;
    fixed.tm_mday = 1;
    fixed.tm_isdst = -1;
    const time_t mtime = std::mktime(&fixed);
    for (const Entry& e : mEntries) {
        // The final 0 leaves ownership with mEntries: libzip reads these bytes as late as
        // zip_close, so they must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
        const zip_int64_t index = src ? zip_file_add(archive, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A successful add hands the source to the archive; after a failed one, such as a
            // duplicate name, it must be freed here.
            if (src)
                zip_source_free(src);
            error = "cannot add " + e.name + ": " + zip_strerror(archive);
            zip_discard(archive);
            return false;
        }
        // pictures are compressed already: deflate would only cost load time
        const bool stored = EndsWith(e.name, ".png") || EndsWith(e.name, ".pix");
        zip_set_file_compression(archive, index, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, stored ? 0 : 9);
        zip_file_set_mtime(archive, index, mtime, 0);
        // The upper 16 bits hold the Unix mode: a regular file with permissions 0644.
        zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
    }
    if (zip_close(archive) != 0) {
        error = "cannot write " + temp + ": " + zip_strerror(archive);
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot move " + temp + " to " + path;
        return false;
    }
    return true;
}

} // namespace baker
