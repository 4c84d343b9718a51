#include "engine/net/FileRequest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>

#include "engine/net/WebRequestState.h"

using eng::FileRequest;
using eng::WebRequestState;
namespace fs = std::filesystem;

namespace {

enum class Source { Regular, Missing, Directory, Fifo, OverTheCap, Empty };
enum class Mode { Head, ToFile, ToMemory };

// The bound every case runs under: the plain file is exactly this long, so it also shows the
// bound itself is still allowed.
constexpr std::size_t kCap = 8;
// The length is given because the text holds a zero byte, at which a plain C string would end
// after "zip". It also shows that content is carried as bytes.
const std::string kBody("zip\0data", 8);

struct SourceCase {
    const char* name;
    Source source;
    // Expected success for each mode. They differ for a file over the cap: its head succeeds,
    // while both reads of its content are refused.
    bool headOk, copyOk, memoryOk;
};

// GoogleTest finds this by its name and uses it to print the parameter in failure messages.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class FileAddress : public ::testing::TestWithParam<SourceCase> {
protected:
    void SetUp() override
    {
        // The process id and the case name keep cases apart when they run side by side in separate
        // processes.
        mDir = fs::temp_directory_path() /
               ("seekcozy_filereq_" + std::to_string(::getpid()) + "_" + GetParam().name);
        fs::remove_all(mDir);
        fs::create_directories(mDir);
        mSource = mDir / "source";
        switch (GetParam().source) {
        case Source::Regular: std::ofstream(mSource, std::ios::binary) << kBody; break;
        case Source::Missing: break;
        case Source::Directory: fs::create_directories(mSource); break;
        case Source::Fifo: ASSERT_EQ(::mkfifo(mSource.c_str(), 0600), 0); break;
        // One byte more than the cap: 9 against 8.
        case Source::OverTheCap: std::ofstream(mSource, std::ios::binary) << kBody << "!"; break;
        case Source::Empty: std::ofstream(mSource, std::ios::binary).flush(); break;
        }
        // an older copy a failed read must leave as it was
        mDest = mDir / "out" / "copy";
        fs::create_directories(mDest.parent_path());
        std::ofstream(mDest, std::ios::binary) << "older copy";
    }
    void TearDown() override { fs::remove_all(mDir); }

    // Runs one request against the source; a run that has not ended after a few seconds is waiting
    // on the source, which is let go (a writer opened on the pipe) so the test can report it.
    std::shared_ptr<WebRequestState> run(Mode mode)
    {
        auto state = std::make_shared<WebRequestState>();
        state->url = "file://" + mSource.string();
        state->head = mode == Mode::Head;
        state->toMemory = mode == Mode::ToMemory;
        state->maxResponseBytes = kCap;
        if (mode == Mode::ToFile)
            state->destinationPath = mDest.string();
        // The lambda holds its own reference to the state, and the separate thread lets the test
        // notice a request that blocks.
        auto done = std::async(std::launch::async, [state] { FileRequest::Run(*state, kCap); });
        if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "the request waits on the source";
            // With O_NONBLOCK this open fails at once if nobody is reading the pipe, so the rescue
            // cannot hang too. Opening and closing a writer lets a blocked reader go on to the end
            // of the file.
            const int writer = ::open(mSource.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        }
        done.wait();
        EXPECT_TRUE(state->done.load());
        return state;
    }

    fs::path mDir, mSource, mDest;
};

}  // namespace

TEST_P(FileAddress, ReadsOnlyAWholePlainFileWithinTheBound)
{
    const SourceCase& c = GetParam();
    const std::string expected = c.source == Source::Empty ? "" : kBody;

    auto head = run(Mode::Head);
    EXPECT_EQ(!head->networkError, c.headOk) << head->error;
    EXPECT_FALSE(head->protocolError);

    auto copy = run(Mode::ToFile);
    EXPECT_EQ(!copy->networkError, c.copyOk) << copy->error;
    EXPECT_FALSE(copy->protocolError);
    // For the empty source this is the telling check: the older copy must become an empty file,
    // while the byte count is 0 on success and failure alike.
    EXPECT_EQ(readFile(mDest), c.copyOk ? expected : "older copy");
    EXPECT_EQ(copy->bytesReceived, c.copyOk ? expected.size() : 0u);
    // Checked after success and failure, so neither may leave the temporary name behind.
    EXPECT_FALSE(fs::exists(mDest.string() + ".part"));
    if (!c.copyOk) {
        EXPECT_FALSE(copy->error.empty());
    }

    auto memory = run(Mode::ToMemory);
    EXPECT_EQ(!memory->networkError, c.memoryOk) << memory->error;
    // A refused read must leave no partial content in memory either.
    EXPECT_EQ(memory->response, c.memoryOk ? expected : "");
}

INSTANTIATE_TEST_SUITE_P(Local, FileAddress,
                         ::testing::Values(SourceCase{"regular_at_the_cap", Source::Regular, true, true, true},
                                           SourceCase{"missing", Source::Missing, false, false, false},
                                           SourceCase{"directory", Source::Directory, false, false, false},
                                           SourceCase{"fifo", Source::Fifo, false, false, false},
                                           SourceCase{"over_the_cap", Source::OverTheCap, true, false, false},
                                           SourceCase{"empty", Source::Empty, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });
