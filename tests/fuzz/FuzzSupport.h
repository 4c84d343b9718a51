#pragma once
// What every fuzz target shares: a quiet log and a private data folder, set up once per process.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Silences stderr logging (a fuzzer runs millions of inputs) and makes a fresh temporary data
// folder the data folder, with "<data>/content" as the content folder. Returns the data folder.
// Safe to call on every input.
const std::string& Setup();

// "<content>/resources/<relative>", its folders created.
std::string ResourcePath(std::string_view relative);

// Writes bytes to path, replacing the file; aborts when it cannot (the run would prove nothing).
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);

// Removes everything inside the data folder but the content folder.
void ClearDataDir();

inline std::string_view AsText(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A fault the target itself detected (a round trip that does not come back equal): prints what
// and aborts, which libFuzzer and the corpus replay both report as a finding.
[[noreturn]] void Fail(std::string_view what);

} // namespace fuzz
