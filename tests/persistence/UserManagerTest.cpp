/*
 * These tests check how UserManager fetches a record over HTTP and which endpoint settings it
 * accepts. The request test runs a real local server on its own thread, starts GetRequest as a
 * routine and steps frames until the callback hands over the body. The log is captured throughout,
 * to show that sizes and status are logged but the content is not.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "game/persistence/UserManager.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using namespace std::chrono_literals;

namespace {

// An account endpoint on 127.0.0.1 answering one record, or 404 elsewhere.
class AccountServer {
public:
    AccountServer() {
        server_.Get("/users/abc.json", [](const httplib::Request& req, httplib::Response& res) {
            // The request's Content-Type is echoed in "ct", so comparing the body also proves
            // which header the client sent.
            res.set_content(R"({"displayName":"Ann","notificationToken":"tok-123","ct":")" + req.get_header_value("Content-Type") + "\"}",
                            "application/json");
        });
        server_.Get("/missing.json", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"error":"gone"})", "application/json");
        });
        // The system picks a free port, so parallel runs do not collide. Binding comes before the
        // thread starts, so url() has the real port once the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // listen_after_bind returns only after stop, so joining first would wait forever.
    ~AccountServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace

TEST(UserManager, GetRequestHandsTheBodyOverWithoutLoggingIt) {
    AccountServer server;
    struct Case {
        std::string uri;
        std::string body;
        const char* logged;
    };
    const Case cases[] = {
        {server.url("/users/abc.json"), R"({"displayName":"Ann","notificationToken":"tok-123","ct":"application/json"})",
         "bytes, status 200"},
        {server.url("/missing.json"), R"({"error":"gone"})", "bytes, status 404"},  // the status is not checked
        {"http://127.0.0.1:1/none.json", "", "bytes, status 0"},                  // nothing listens: an empty body
        {"http://example.org/users.json", "", "[UserManager] Refusing a request that is not https"},
        {"ftp://127.0.0.1/users.json", "", "[UserManager] Refusing a request that is not https"},
    };
    for (const Case& c : cases) {
        TestWorld t;
        LogCapture log;
        auto* user = t.make("UserManager")->addComponent<game::UserManager>();
        bool answered = false;
        std::string got;
        // Refused and failed requests must call back too, with an empty body. Otherwise a caller
        // could not tell that the request was over.
        user->startRoutine(user->GetRequest(c.uri, [&](const std::string& body) {
            answered = true;
            got = body;
        }));
        // The routine advances with the frames, and the short sleep gives the server thread time
        // to answer. The deadline turns a lost callback into a failed test instead of a hang.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!answered && std::chrono::steady_clock::now() < deadline) {
            t.frames(1);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(answered) << c.uri;
        EXPECT_EQ(got, c.body) << c.uri;
        EXPECT_TRUE(log.contains(c.logged)) << c.uri;
        EXPECT_FALSE(log.contains("tok-123")) << c.uri;
        EXPECT_FALSE(log.contains("gone")) << c.uri;
    }
}

TEST(UserManager, TheEndpointMustBeHttps) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://fabric-dash.example.firebaseio.com", "https://fabric-dash.example.firebaseio.com"},
        {"http://fabric-dash.example.firebaseio.com", ""},
        {"http://127.0.0.1:9000", ""},  // a local server serves the request tests, not the endpoint
        {"file:///etc/passwd", ""},
    };
    for (auto& [setting, endpoint] : cases) {
        // The endpoint is static and outlives each world, so it is cleared to keep one case's
        // result from passing as the next one's.
        game::UserManager::DATABASE_URL.clear();
        TestWorld t;
        LogCapture log;
        engine::GameObject* g = t.make("UserManager");
        // The object is inactive while the component is added, so the setting is in place before
        // activation checks it.
        g->setActive(false);
        g->addComponent<game::UserManager>()->databaseUrl = setting;
        g->setActive(true);
        EXPECT_EQ(game::UserManager::DATABASE_URL, endpoint) << setting;
        // The message must appear exactly when the endpoint stays empty; an accepted address must
        // log nothing of the kind.
        EXPECT_EQ(log.contains("must be an https:// address"), std::string(endpoint).empty()) << setting;
    }
    game::UserManager::DATABASE_URL.clear();
    EXPECT_EQ(game::UserManager::currentUser, nullptr);
    EXPECT_FALSE(game::UserManager::isNewUser);
}
