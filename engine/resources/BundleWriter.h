#pragma once
// Writes a content bundle: a zip of named files (scene.json and its images). Used by the content
// pipeline and by tests; the game only reads bundles.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class BundleWriter {
public:
    void Add(std::string entryName, std::vector<uint8_t> bytes);
    void AddText(std::string entryName, const std::string& text);
    // Writes to a temporary file next to `path` and renames it into place; false (error filled,
    // logged) on failure.
    bool Write(const std::string& path, std::string* error = nullptr) const;

private:
    std::vector<std::pair<std::string, std::vector<uint8_t>>> mFiles;
};

} // namespace eng
