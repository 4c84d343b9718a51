#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/core/StaticState.h"
#include "engine/sdk/ReturnsWithoutWaiting.h"
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Files at, under and over the limit, a missing one, a device that never ends and a folder: only
// what fits is read, and nothing about a file makes the reader take more.
TEST(BoundedFileTest, ReadsUpToTheStatedMaximumAndRefusesTheRest)
{
    eng::StaticState::ResetAll();
    const std::string dir = eng::Paths::UseTemporaryDataDir();
    auto write = [&](const std::string& name, size_t bytes) {
        const std::string path = (fs::path(dir) / name).string();
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
        return path;
    };
    struct Case {
        const char* what;
        std::string path;
        bool read;
        size_t size;
        const char* error;
        bool logged;
    };
    const Case cases[] = {
        {"empty", write("empty", 0), true, 0, "", false},
        {"under", write("under", 99), true, 99, "", false},
        {"exactly the maximum", write("exact", 100), true, 100, "", false},
        {"one byte over", write("over", 101), false, 0, "larger than 100 bytes", true},
        {"far over", write("far", 300UL * 1024), false, 0, "larger than 100 bytes", true},
        {"missing", (fs::path(dir) / "missing").string(), false, 0, "not found", false},
        {"endless device", "/dev/zero", false, 0, "not a regular file", true},
        {"a folder", dir, false, 0, "not a regular file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::LogCapture log(true);
        std::string error;
        const auto text = eng::BoundedFile::ReadText(c.path, 100, &error);
        const auto bytes = eng::BoundedFile::ReadBytes(c.path, 100);
        EXPECT_EQ(text.has_value(), c.read);
        EXPECT_EQ(bytes.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(text->size(), c.size);
            EXPECT_EQ(bytes->size(), c.size);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        // a missing file is a normal answer; a refused one is a fault worth a line
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "[BoundedFile] refused"), c.logged ? 2 : 0);
    }
    eng::StaticState::ResetAll();
}

// A pipe in place of a file is refused, not waited on, whichever way it is opened; and a writer
// that goes through a temporary name replaces a pipe left there instead of writing into it.
TEST(BoundedFileTest, APipeInPlaceOfAFileIsNeverWaitedOn)
{
    eng::StaticState::ResetAll();
    const std::string dir = eng::Paths::UseTemporaryDataDir();
    struct Case {
        const char* what;
        const char* fifoName;
        std::function<bool(const std::string& dir)> open;  // true when it worked
        bool works;
    };
    const Case cases[] = {
        {"read", "f", [](const std::string& d) { return eng::BoundedFile::ReadText(d + "/f", 100).has_value(); }, false},
        {"read a piece", "f", [](const std::string& d) { return eng::BoundedFile::ReadTextAt(d + "/f", 5, 10).has_value(); }, false},
        {"append", "f",
         [](const std::string& d) {
             const int fd = eng::BoundedFile::OpenRegular(d + "/f", O_WRONLY | O_CREAT | O_APPEND);
             if (fd >= 0)
                 ::close(fd);
             return fd >= 0;
         },
         false},
        {"open for reading and writing", "f",
         [](const std::string& d) {
             const int fd = eng::BoundedFile::OpenRegular(d + "/f", O_RDWR);
             if (fd >= 0)
                 ::close(fd);
             return fd >= 0;
         },
         false},
        {"the log file", "seekcozy.log", [](const std::string& d) { return eng::Log::OpenFile(d + "/seekcozy.log"); }, false},
        {"a whole-file write over its temporary name", "w.json.tmp",
         [](const std::string& d) { return eng::AtomicFile::Write(d + "/w.json", "{}"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fifo = dir + "/" + c.fifoName;
        std::filesystem::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        bool worked = !c.works;
        EXPECT_TRUE(testsupport::ReturnsWithoutWaiting([&] { worked = c.open(dir); }, {fifo}));
        EXPECT_EQ(worked, c.works);
        std::filesystem::remove(fifo);
    }
    eng::Log::CloseFile();
    EXPECT_EQ(eng::BoundedFile::ReadText(dir + "/w.json", 100).value_or(""), "{}");
    eng::StaticState::ResetAll();
}

} // namespace
