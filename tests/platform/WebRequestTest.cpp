/*
 * Runs web requests from start to finish against a small HTTP server on the loopback address, and
 * checks which addresses and headers are turned away before anything is sent. A request is started
 * with a world alive, then frames are stepped while real time passes until it is marked done, and
 * its status, body and error are read. In the tests that use both, the server is declared before
 * the world, so the world is torn down first and the server is still there while requests are
 * being ended. Refusals are checked without stepping a frame, since such requests come back
 * already done.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/services/WebRequest.h"
#include "engine/services/WebRequestSystem.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A local HTTP server on 127.0.0.1 and an ephemeral port, for the life of one test.
class LocalServer {
public:
    // Handlers are registered and the port is bound before the thread starts, so url() has a real
    // port number. The wait at the end holds the test back until the server is running, so neither
    // a request nor the stop() in the destructor can come too early.
    LocalServer() {
        server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            // A header that was not sent reads as an empty string, but both spaces stay: without
            // X-Test the answer is "hi ", then " application/json", with two spaces in a row.
            res.set_content("hi " + req.get_header_value("X-Test") + " " + req.get_header_value("Content-Type"), "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer back for up to 300 times 10 ms, about 3 s, in short naps so that a
            // server being torn down is not kept waiting for the full time.
            for (int i = 0; i < 300 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_.Get("/redirect-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/file");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(WebRequestSystem::kMaxBodyBytes + 1024, 'x'), "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        // Set before stop() and join(), because the listening thread does not end while a slow
        // handler is still running.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    // Atomic because the test's thread writes it while the server's handler threads read it.
    std::atomic<bool> stopping_{false};
    int port_ = 0;
};

// A port on 127.0.0.1 that is bound but not listening: connecting to it is refused.
class ClosedPort {
public:
    // The zeroed address asks for port 0, so the system picks a free one and getsockname reads
    // back which. Keeping the socket open for the object's life stops another program from taking
    // the port and answering on it.
    ClosedPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~ClosedPort() { close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Steps frames until the request is done (or 10 s of real time pass).
bool runUntilDone(TestWorld& t, const std::shared_ptr<WebRequest>& r) {
    // Measured on the steady clock, not in frames, because the answer comes over a real socket and
    // frame time says nothing about it.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!r->isDone && std::chrono::steady_clock::now() < deadline) {
        t.frames(1);
        std::this_thread::sleep_for(2ms);
    }
    return r->isDone;
}

class Fetcher : public Component {
public:
    std::string url;
    std::string received;
    bool finished = false;
    // The address must be set before this runs, as fetch() reads it when it makes the request.
    void Start() override { startRoutine(fetch()); }
    Routine fetch() {
        auto r = WebRequest::get(url, {{"Content-Type", "application/json"}});
        WebRequest* request = r.get();  // r keeps it alive; the condition captures only a pointer
        co_await WaitUntil([request] { return request->isDone; });
        received = r->body;
        // Set after the body is copied, so a loop that sees it may read the received text.
        finished = true;
    }
};

}  // namespace

TEST(WebRequest, GetWithHeadersAnswersStatusAndBody) {
    LocalServer server;
    TestWorld t;
    auto r = WebRequest::get(server.url("/hello"), {{"X-Test", "abc"}, {"Content-Type", "application/json"}}, 5);
    // No frame has run yet, so the request must still be open and counted as pending.
    EXPECT_FALSE(r->isDone);
    EXPECT_EQ(t.world.system<WebRequestSystem>().pending(), 1u);
    ASSERT_TRUE(runUntilDone(t, r));
    EXPECT_TRUE(r->succeeded);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "hi abc application/json");
    EXPECT_EQ(r->error, "");
    EXPECT_FALSE(r->isNetworkError());
    EXPECT_EQ(t.world.system<WebRequestSystem>().pending(), 0u);
}

TEST(WebRequest, ErrorStatusIsAFailureThatKeepsTheBody) {
    LocalServer server;
    TestWorld t;
    LogCapture log;
    auto r = WebRequest::get(server.url("/missing"));
    ASSERT_TRUE(runUntilDone(t, r));
    EXPECT_FALSE(r->succeeded);
    EXPECT_TRUE(r->isHttpError());
    EXPECT_EQ(r->status, 404);
    EXPECT_EQ(r->body, "not here");
    EXPECT_EQ(r->error, "HTTP 404");
    EXPECT_TRUE(log.contains("failed: HTTP 404"));
}

TEST(WebRequest, TimeOutFailsWithEmptyBody) {
    LocalServer server;
    TestWorld t;
    // The limit of 0.3 s ends well before the handler's 3 s, so no answer arrives and the status
    // stays 0.
    auto r = WebRequest::get(server.url("/slow"), {}, 0.3);
    ASSERT_TRUE(runUntilDone(t, r));
    EXPECT_FALSE(r->succeeded);
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(r->status, 0);
    EXPECT_EQ(r->body, "");
    EXPECT_NE(r->error.find("timed out"), std::string::npos) << r->error;
}

TEST(WebRequest, RefusedConnectionFailsWithEmptyBody) {
    ClosedPort closed;
    TestWorld t;
    auto r = WebRequest::get(closed.url(), {}, 5);
    ASSERT_TRUE(runUntilDone(t, r));
    EXPECT_FALSE(r->succeeded);
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_EQ(r->body, "");
    EXPECT_FALSE(r->error.empty());
}

TEST(WebRequest, OnlyHttpAndHttpsUrlsAreAccepted) {
    TestWorld t;
    LogCapture log;
    // Covers other schemes, a missing host, a missing scheme, an empty address, and a space or
    // line break inside an otherwise good one.
    for (const char* url : {"ftp://127.0.0.1/file", "file:///etc/passwd", "gopher://127.0.0.1/", "http://", "https:///path",
                            "javascript:alert(1)", "127.0.0.1/hello", "", "http://127.0.0.1/a b", "http://127.0.0.1/\r\nX: y"}) {
        auto r = WebRequest::get(url);
        EXPECT_TRUE(r->isDone) << url;
        EXPECT_FALSE(r->succeeded) << url;
        EXPECT_NE(r->error.find("only http and https"), std::string::npos) << url;
    }
    EXPECT_EQ(t.world.system<WebRequestSystem>().pending(), 0u);
    EXPECT_TRUE(WebRequestSystem::allowedUrl("HTTPS://example.org/x"));
    EXPECT_TRUE(WebRequestSystem::allowedUrl("http://127.0.0.1:8080"));
}

TEST(WebRequest, HeadersWithLineBreaksAreRefused) {
    TestWorld t;
    // In turn: a line break in the value, a line break in the name, an empty name, and a colon in
    // the name.
    for (WebRequest::Headers h : {WebRequest::Headers{{"X-A", "1\r\nX-Injected: 2"}}, WebRequest::Headers{{"X\nB", "1"}},
                                  WebRequest::Headers{{"", "1"}}, WebRequest::Headers{{"A:B", "1"}}}) {
        auto r = WebRequest::get("http://127.0.0.1:1/", h);
        EXPECT_TRUE(r->isDone);
        EXPECT_NE(r->error.find("invalid header"), std::string::npos) << r->error;
    }
}

// A plain http address (a local test server) is never followed anywhere: its redirect answer is
// no answer, whether it points at http, ftp or the same server.
TEST(WebRequest, PlainHttpRedirectsAreNotFollowed) {
    LocalServer server;
    TestWorld t;
    for (const char* path : {"/redirect", "/redirect-ftp"}) {
        // Had the redirect been followed to /hello, this header would make the body start with "hi
        // r", which is what the last check looks for.
        auto r = WebRequest::get(server.url(path), {{"X-Test", "r"}});
        ASSERT_TRUE(runUntilDone(t, r)) << path;
        EXPECT_FALSE(r->succeeded) << path;
        // Whole-number division accepts any 3xx status, for example 302 / 100 = 3.
        EXPECT_EQ(r->status / 100, 3) << path;
        EXPECT_EQ(r->body.find("hi r"), std::string::npos) << path;
    }
}

// The address is taken apart as libcurl will connect: user information is refused outright (it
// hid another host behind "127.0.0.1:"), and only the parsed host counts as the loopback host.
TEST(WebRequest, AddressesAreCheckedAfterParsing) {
    struct Case {
        const char* url;
        bool allowed, loopback, https;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/x", true, true, false},
        {"http://127.0.0.1", true, true, false},
        {"HTTPS://example.org/x", true, false, true},
        {"http://127.0.0.1:x@127.0.0.2:18081", false, false, false},
        {"http://user@127.0.0.1/", false, false, false},
        {"https://a:b@example.org/", false, false, false},
        {"http://127.0.0.1.example.org/", true, false, false},
        {"http://127.0.0.2/", true, false, false},
        {"http://[::1]:80/", true, false, false},
        {"http://127.0.0.1:99999/", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebRequestSystem::allowedUrl(c.url), c.allowed) << c.url;
        EXPECT_EQ(WebRequestSystem::isLoopbackHttp(c.url), c.loopback) << c.url;
        EXPECT_EQ(WebRequestSystem::isHttps(c.url), c.https) << c.url;
    }
}

TEST(WebRequest, OversizedAnswerFails) {
    LocalServer server;
    TestWorld t;
    auto r = WebRequest::get(server.url("/big"));
    ASSERT_TRUE(runUntilDone(t, r));
    EXPECT_FALSE(r->succeeded);
    // Nothing of an oversized answer is kept, not even the part that would fit.
    EXPECT_EQ(r->body, "");
    EXPECT_NE(r->error.find("larger than"), std::string::npos) << r->error;
}

TEST(WebRequest, ManyRequestsRunTogether) {
    LocalServer server;
    TestWorld t;
    std::vector<std::shared_ptr<WebRequest>> all;
    // All eight are started before a frame runs, so they are open together. Each sends its own
    // number, which shows that no answer ends up in another request.
    for (int i = 0; i < 8; ++i) all.push_back(WebRequest::get(server.url("/hello"), {{"X-Test", std::to_string(i)}}));
    for (auto& r : all) ASSERT_TRUE(runUntilDone(t, r));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(all[i]->body.rfind("hi " + std::to_string(i) + " ", 0), 0u);
}

TEST(WebRequest, RoutineAwaitsTheAnswer) {
    LocalServer server;
    TestWorld t;
    auto* f = t.make("Fetcher")->addComponent<Fetcher>();
    // Set before the first frame is stepped, so that the routine finds it.
    f->url = server.url("/hello");
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!f->finished && std::chrono::steady_clock::now() < deadline) {
        t.frames(1);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(f->finished);
    EXPECT_EQ(f->received, "hi  application/json");
}

TEST(WebRequest, AbortedAndWorldEndFinishAsFailed) {
    LocalServer server;
    // Declared outside the block so that the requests can still be examined after the world has
    // ended.
    std::shared_ptr<WebRequest> pending, aborted;
    {
        TestWorld t;
        pending = WebRequest::get(server.url("/slow"), {}, 10);
        aborted = WebRequest::get(server.url("/slow"), {}, 10);
        t.frames(1);
        // Takes effect within the call: the request is done with no further frame, and the other
        // one is left running.
        t.world.system<WebRequestSystem>().abort(aborted);
        EXPECT_TRUE(aborted->isDone);
        EXPECT_EQ(aborted->error, "aborted");
        EXPECT_FALSE(pending->isDone);
    }
    // The end of the world finished this one, so code holding a request is not left waiting for
    // it.
    EXPECT_TRUE(pending->isDone);
    EXPECT_FALSE(pending->succeeded);
    EXPECT_EQ(pending->error, "aborted");
}

TEST(WebRequest, WithoutAWorldTheRequestFails) {
    // A world left over from elsewhere would let the request start, so its absence is checked
    // first.
    ASSERT_FALSE(World::exists());
    auto r = WebRequest::get("http://127.0.0.1:1/");
    EXPECT_TRUE(r->isDone);
    EXPECT_FALSE(r->succeeded);
    EXPECT_FALSE(r->error.empty());
}

TEST(WebRequest, ARequestMayLowerTheAnswerLimit) {
    LocalServer server;
    TestWorld t;
    // The answer is "hi abcdef ", 10 bytes, over the limit of 4. The next one, "hi a ", has 5
    // bytes and fits in 64. A limit of 0 does not mean an empty answer: it becomes the general
    // maximum.
    auto small = WebRequest::get(server.url("/hello"), {{"X-Test", "abcdef"}}, 5, 4);
    auto fits = WebRequest::get(server.url("/hello"), {{"X-Test", "a"}}, 5, 64);
    auto unlimited = WebRequest::get(server.url("/hello"), {}, 5, 0);
    ASSERT_TRUE(runUntilDone(t, small));
    ASSERT_TRUE(runUntilDone(t, fits));
    ASSERT_TRUE(runUntilDone(t, unlimited));
    EXPECT_FALSE(small->succeeded);
    EXPECT_EQ(small->error, "answer larger than 4 bytes");
    EXPECT_TRUE(fits->succeeded);
    EXPECT_EQ(unlimited->maxBodyBytes, WebRequestSystem::kMaxBodyBytes);
    EXPECT_TRUE(unlimited->succeeded);
}

TEST(WebRequest, FailureLinesLeaveOutTheQuery) {
    LocalServer server;
    TestWorld t;
    LogCapture log;
    auto r = WebRequest::get(server.url("/missing?auth=secret-token#x"));
    ASSERT_TRUE(runUntilDone(t, r));
    // The path is followed directly by "failed", which shows that the query and the fragment were
    // cut off while the rest of the address stayed readable.
    EXPECT_TRUE(log.contains("/missing failed: HTTP 404"));
    EXPECT_FALSE(log.contains("secret-token"));
}
