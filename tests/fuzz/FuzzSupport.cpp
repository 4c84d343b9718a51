#include "FuzzSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fuzz {

const std::string& Setup()
{
    static const std::string dir = [] {
        // Above Error: nothing reaches stderr. Sinks still see every line.
        eng::Log::SetStderrLevel(static_cast<eng::LogLevel>(static_cast<int>(eng::LogLevel::Error) + 1));
        // The stores sync every save to disk; in memory that costs nothing, and the fuzzer runs
        // a hundred times faster.
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec))
            setenv("TMPDIR", "/dev/shm", 1);
        // Chosen, not temporary: a static-state reset between inputs keeps it.
        std::string made = eng::Paths::UseTemporaryDataDir();
        eng::Paths::SetDataDir(made);
        // Kept apart from `dir`, which static destruction may free before this runs.
        static const std::string* const removeAtExit = new std::string(made);
        std::atexit([] { std::error_code ignored; std::filesystem::remove_all(*removeAtExit, ignored); });
        std::filesystem::create_directories(made + "/content/resources");
        eng::Paths::SetContentDir(made + "/content");
        return made;
    }();
    return dir;
}

std::string ResourcePath(std::string_view relative)
{
    const std::string path = Setup() + "/content/resources/" + std::string(relative);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return path;
}

void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        Fail("cannot write " + path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ClearDataDir()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Setup(), ec))
        if (entry.path().filename() != "content")
            std::filesystem::remove_all(entry.path(), ec);
}

void Fail(std::string_view what)
{
    std::fprintf(stderr, "fuzz target check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

} // namespace fuzz
