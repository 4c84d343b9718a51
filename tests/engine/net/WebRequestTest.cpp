/*
 * Checks how web requests end: by an answer, a refusal, silence, an abort, a local file or a
 * disabled network. The tests start a request through one of WebRequest's static functions, poll
 * it with waitDone and then read its flags, text or destination file. Failures to get an answer
 * are expected as network errors and HTTP error statuses as protocol errors, with success meaning
 * neither. SetNetworkDisabled is a static switch, so the test that turns it on also turns it off
 * again.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/net/LocalHttpServer.h"

using eng::WebRequest;
using testsupport::LocalHttpServer;
namespace fs = std::filesystem;

namespace {

// Polls like a task would, once per "frame"; gives up after a generous limit so a hang fails the test.
bool waitDone(const WebRequest& request, std::chrono::seconds limit = std::chrono::seconds(20))
{
    // The steady clock keeps the limit right even if the system time is changed while a test
    // waits.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!request.IsDone()) {
        // The limit is looked at only after IsDone() said no, so a request that finished late but
        // before this look still counts as done.
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string readFile(const fs::path& path)
{
    // Binary mode and the copy through rdbuf() keep zero bytes. A file that cannot be opened reads
    // as "", so a match with non-empty text also proves that the file exists.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& path, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the caller goes on. The parent folder must already exist.
    std::ofstream(path, std::ios::binary) << text;
}

// A folder of the test's own, removed with its contents when the object goes. The pid keeps test
// processes running side by side apart, and the counter keeps several folders within one process
// apart.
class TempDir {
public:
    TempDir()
    {
        mPath = fs::temp_directory_path() /
                ("seekcozy_web_" + std::to_string(::getpid()) + "_" + std::to_string(sCounter++));
        fs::create_directories(mPath);
    }
    ~TempDir() { fs::remove_all(mPath); }
    const fs::path& Path() const { return mPath; }

private:
    static inline int sCounter = 0;
    fs::path mPath;
};

enum class Target { Answering, Refusing, Silent };

// One row of the probe table. The status is what the server is told to answer with, so it matters
// only for Answering rows; the 200 in the other rows is never compared with anything.
struct ProbeCase {
    const char* name;
    Target target;
    int status;
    bool networkError;
    bool protocolError;
};

// Keeps ctest's listing readable: the case name instead of a byte dump.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class HeadProbe : public ::testing::TestWithParam<ProbeCase> {};

}  // namespace

TEST_P(HeadProbe, FlagsFollowWhatTheServerDid)
{
    const ProbeCase& c = GetParam();
    // A server is started for Refusing rows too, although their request goes to another address;
    // its request log is read only for Answering rows.
    LocalHttpServer server(c.status, "body", c.target == Target::Silent ? LocalHttpServer::Mode::Silent
                                                                          : LocalHttpServer::Mode::Answer);
    const std::string url = c.target == Target::Refusing ? LocalHttpServer::RefusingUrl() : server.Url("/probe");

    // Only the silent server needs the time-out to end the request; an answer or a refusal gets
    // all the time a loaded machine may take.
    auto request = WebRequest::Head(url, c.target == Target::Silent ? 0.5 : 20.0);
    ASSERT_TRUE(waitDone(*request));
    EXPECT_EQ(request->IsNetworkError(), c.networkError) << request->Error();
    EXPECT_EQ(request->IsProtocolError(), c.protocolError) << request->Error();
    // Traced for "not_found": status 404 sets protocolError, so Succeeded() must be false. For
    // "ok" both flags are false and it must be true.
    EXPECT_EQ(request->Succeeded(), !c.networkError && !c.protocolError);
    if (c.target == Target::Answering) {
        EXPECT_EQ(request->ResponseCode(), c.status);
        // Asserted rather than expected, because the next line indexes the first entry. Exactly
        // one entry also shows that an error status such as 500 is not retried.
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0], "HEAD /probe HTTP/1.1");
    }
    EXPECT_EQ(request->Error().empty(), request->Succeeded());
}

INSTANTIATE_TEST_SUITE_P(Web, HeadProbe,
                         ::testing::Values(ProbeCase{"ok", Target::Answering, 200, false, false},
                                           ProbeCase{"server_error", Target::Answering, 500, false, true},
                                           ProbeCase{"not_found", Target::Answering, 404, false, true},
                                           ProbeCase{"refused", Target::Refusing, 200, true, false},
                                           ProbeCase{"no_answer_times_out", Target::Silent, 200, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WebGetToFile, WritesTheBodyOnlyWhenTheWholeTransferSucceeded)
{
    TempDir dir;
    LocalHttpServer server(200, "bundle-bytes");
    // Only the temporary folder exists at this point; "sub" does not, so the download has to
    // create the missing parent folder itself.
    const fs::path dest = dir.Path() / "sub" / "scene_a";

    auto ok = WebRequest::GetToFile(server.Url("/scene_a"), dest.string());
    ASSERT_TRUE(waitDone(*ok));
    EXPECT_TRUE(ok->Succeeded()) << ok->Error();
    EXPECT_EQ(readFile(dest), "bundle-bytes");
    // "bundle-bytes" is 12 characters long.
    EXPECT_EQ(ok->BytesReceived(), 12u);
    EXPECT_FALSE(fs::exists(dest.string() + ".part"));

    // A failing download leaves the copy already there untouched.
    server.SetStatus(500);
    auto failed = WebRequest::GetToFile(server.Url("/scene_a"), dest.string());
    ASSERT_TRUE(waitDone(*failed));
    EXPECT_TRUE(failed->IsProtocolError());
    EXPECT_EQ(readFile(dest), "bundle-bytes");
    EXPECT_FALSE(fs::exists(dest.string() + ".part"));

    // The same rule for a failure without any HTTP answer: the earlier copy must survive a refused
    // connection as well as a 500.
    auto refused = WebRequest::GetToFile(LocalHttpServer::RefusingUrl(), dest.string());
    ASSERT_TRUE(waitDone(*refused));
    EXPECT_TRUE(refused->IsNetworkError());
    EXPECT_EQ(readFile(dest), "bundle-bytes");
}

TEST(WebGetToFile, ReadsFileAddresses)
{
    TempDir dir;
    // The length is given because a plain C string would end at the zero byte: 3 + 1 + 4 = 8
    // bytes, of which only "zip" would be left.
    writeFile(dir.Path() / "source.bin", std::string("zip\0data", 8));
    const fs::path dest = dir.Path() / "copy.bin";

    auto copy = WebRequest::GetToFile("file://" + (dir.Path() / "source.bin").string(), dest.string());
    ASSERT_TRUE(waitDone(*copy));
    EXPECT_TRUE(copy->Succeeded()) << copy->Error();
    EXPECT_EQ(readFile(dest), std::string("zip\0data", 8));

    // A missing local file has no HTTP status, so it must be reported as a network error, and the
    // destination must not appear, not even empty.
    auto missing = WebRequest::GetToFile("file://" + (dir.Path() / "nothing.bin").string(),
                                         (dir.Path() / "never").string());
    ASSERT_TRUE(waitDone(*missing));
    EXPECT_TRUE(missing->IsNetworkError());
    EXPECT_FALSE(missing->IsProtocolError());
    EXPECT_FALSE(fs::exists(dir.Path() / "never"));

    auto head = WebRequest::Head("file://" + (dir.Path() / "source.bin").string());
    ASSERT_TRUE(waitDone(*head));
    EXPECT_TRUE(head->Succeeded()) << head->Error();

    // A pipe with no writer is refused at once rather than holding the worker (and every request after it).
    const fs::path pipe = dir.Path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto fromPipe = WebRequest::GetText("file://" + pipe.string());
    // The result is stored instead of asserted at once, so that a stuck worker can be released
    // first. O_NONBLOCK keeps that release from blocking in turn: with no reader on the pipe, the
    // open simply fails.
    const bool ended = waitDone(*fromPipe, std::chrono::seconds(5));
    if (!ended)
        ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets a stuck worker go
    ASSERT_TRUE(ended);
    EXPECT_TRUE(fromPipe->IsNetworkError());
    EXPECT_EQ(fromPipe->ResponseText(), "");
}

TEST(WebRequest, RefusesAddressesOtherThanHttpAndFile)
{
    // The refusal comes through the returned request like other failures, so callers need no
    // separate path for a bad address.
    auto request = WebRequest::Head("ftp://127.0.0.1/file");
    ASSERT_TRUE(waitDone(*request));
    EXPECT_TRUE(request->IsNetworkError());
}

TEST(WebRequest, DisabledNetworkFailsHttpAtOnceButKeepsLocalFiles)
{
    TempDir dir;
    writeFile(dir.Path() / "local", "x");
    LocalHttpServer server(200);
    // The switch is off again before the first check, so a failing check cannot leave later tests
    // without a network. It also means that both requests must be judged by the state at the time
    // they were started.
    WebRequest::SetNetworkDisabled(true);
    auto http = WebRequest::Head(server.Url());
    auto file = WebRequest::Head("file://" + (dir.Path() / "local").string());
    WebRequest::SetNetworkDisabled(false);

    // There is no waitDone here on purpose: the refused request must be finished without polling.
    EXPECT_TRUE(http->IsDone());
    EXPECT_TRUE(http->IsNetworkError());
    ASSERT_TRUE(waitDone(*file));
    EXPECT_TRUE(file->Succeeded());
    // Gives a request that was sent by mistake time to reach the server, so that the empty log
    // below means something.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(server.Requests().empty());
}

TEST(WebRequest, AbortEndsAHangingRequestWithANetworkError)
{
    TempDir dir;
    LocalHttpServer server(200, "never sent", LocalHttpServer::Mode::Silent);
    const fs::path dest = dir.Path() / "dl";
    // The time-out of 600 seconds is far beyond the 20 that waitDone allows, so a request that
    // ends in time was ended by Abort().
    auto request = WebRequest::GetToFile(server.Url(), dest.string(), 600);
    // Once the server has logged the request, the abort is sure to hit a transfer under way and
    // not one still waiting in a queue.
    while (server.Requests().empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_FALSE(request->IsDone());
    request->Abort();
    ASSERT_TRUE(waitDone(*request));
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_FALSE(fs::exists(dest));
    EXPECT_FALSE(fs::exists(dest.string() + ".part"));
}

TEST(WebRequest, PostSendsItsBodyAndKeepsTheAnswerWithinItsBound)
{
    LocalHttpServer server(200, "{\"ok\":true}");
    auto post = WebRequest::Post(server.Url("/collect"), "{\"lines\":[1,2]}", "application/json", 5.0);
    ASSERT_TRUE(waitDone(*post));
    EXPECT_TRUE(post->Succeeded()) << post->Error();
    EXPECT_EQ(post->ResponseText(), "{\"ok\":true}");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "POST /collect HTTP/1.1");
    EXPECT_EQ(server.Bodies()[0], "{\"lines\":[1,2]}");

    auto get = WebRequest::GetText(server.Url("/region"), 5.0);
    ASSERT_TRUE(waitDone(*get));
    EXPECT_EQ(get->ResponseText(), "{\"ok\":true}");

    // An answer longer than the stated maximum is refused, not kept in part.
    auto tooLong = WebRequest::GetText(server.Url("/region"), 5.0, 4);
    // The answer {"ok":true} has 11 characters against a maximum of 4.
    ASSERT_TRUE(waitDone(*tooLong));
    EXPECT_TRUE(tooLong->IsNetworkError());
    EXPECT_EQ(tooLong->ResponseText(), "");
}
