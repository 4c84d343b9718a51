#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace baker {

// Writes a zip whose bytes depend only on the entries: fixed dates and attributes, entries in the order added.
// PNG entries are stored (they are compressed already), text is deflated.
class ZipWriter {
public:
    void Add(const std::string& name, std::vector<uint8_t> bytes);
    void Add(const std::string& name, const std::string& text);
    // Writes to a temporary file next to path and renames it over, so a broken bake never leaves half a bundle.
    bool Write(const std::string& path, std::string& error) const;
    size_t EntryCount() const { return mEntries.size(); }

private:
    struct Entry {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> mEntries;
};

} // namespace baker
