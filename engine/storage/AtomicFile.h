#pragma once
// Whole-file writes that a crash cannot tear: the text goes to "<path>.tmp", is flushed to disk and
// renamed over the old file, and the rename itself is made durable. Readers see the old file or the
// new one, never half of either.
#include <string>

namespace eng {

class AtomicFile {
public:
    // False with `error` filled (the old file is left as it was) when any step fails.
    static bool Write(const std::string& path, const std::string& text, std::string* error = nullptr);
};

}  // namespace eng
