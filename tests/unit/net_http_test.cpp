// The HTTP client against a real server on 127.0.0.1: answers come back on the main thread in a later
// frame, and every hostile answer (too big, a redirect to another scheme, silence) ends in a failure
// the caller sees.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "LocalHttpServer.hpp"
#include "engine/net/HttpClient.hpp"

namespace {

using eng::Application;
using eng::net::HttpClient;
using eng::net::HttpRequestOptions;
using eng::net::HttpResult;
using longshot::test::LocalHttpServer;
using longshot::test::runFramesUntil;

// Runs the HTTP client against a local server whose routes give good, oversized, redirecting,
// looping and silent answers. The constructor registers the routes and starts the server, and the
// tests then send requests through the client belonging to `app`. Answers are delivered while
// frames run, so a test must keep pumping frames after `get()`, which `fetch` does for the simple
// cases. Tests that need to act between request and answer call `get()` themselves. The server's
// request count and the client's `sent()` list show what really went out.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        server.text("/feed.xml", "<MoreGames/>");
        server.text("/big", std::string(4096, 'x'), "text/plain");
        // Streams 8 blocks of 1024 bytes, 8192 in all, without announcing a length. Against a
        // limit of 2048 the third block brings the total to 3072, so the client can only notice
        // the excess while reading.
        server.server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                const std::string block(1024, 'y');
                for (int i = 0; i < 8; ++i) sink.write(block.data(), block.size());
                sink.done();
                return true;
            });
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.redirect("/moved", "/feed.xml");
        server.redirect("/to-file", "file:///etc/passwd");
        server.redirect("/to-ftp", "ftp://127.0.0.1/feed.xml");
        // Redirects to itself, so no final answer ever comes and the client has to give up on its
        // own.
        server.redirect("/loop", "/loop");
        server.slow("/slow");
        // Started last, once the routes above are registered.
        server.start();
    }

    // Fetches and waits (bounded) for the answer.
    HttpResult fetch(const std::string& url, HttpRequestOptions options = {}) {
        std::optional<HttpResult> got;
        HttpClient::of(app).get(url, [&](const HttpResult& r) { got = r; }, options);
        EXPECT_FALSE(got) << "an answer is never delivered inside get()";
        EXPECT_TRUE(runFramesUntil(app, [&] { return got.has_value(); })) << url;
        // If the wait ran out, the expectation above has already failed; a default result lets the
        // caller's checks carry on instead of reading an empty optional.
        return got.value_or(HttpResult{});
    }

    // Declared before `app`, so it is destroyed after it: the server still exists while the
    // application and its client shut down.
    LocalHttpServer server;
    Application app;
};

TEST_F(HttpClientTest, AnAnswerArrivesInALaterFrame) {
    const HttpResult r = fetch(server.url("/feed.xml"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "<MoreGames/>");
    EXPECT_EQ(HttpClient::of(app).sent(), std::vector<std::string>{server.url("/feed.xml")});
    EXPECT_EQ(HttpClient::of(app).pending(), 0u);
}

TEST_F(HttpClientTest, HostileAnswersFailWithAReason) {
    HttpRequestOptions small;
    small.maxBytes = 2048;
    struct Case {
        const char* path;
        HttpRequestOptions options;
        const char* errorHas;
    } cases[] = {
        {"/missing", {}, "HTTP 404"},
        {"/big", small, "larger than 2048 bytes"},          // announced length
        {"/big-chunked", small, "larger than 2048 bytes"},  // no length: cut while it streams
        {"/to-file", {}, ""},
        {"/to-ftp", {}, ""},
        {"/loop", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResult r = fetch(server.url(c.path), c.options);
        EXPECT_FALSE(r.ok);
        // A body cut off at the limit must not reach the caller in part.
        EXPECT_TRUE(r.body.empty());
        EXPECT_FALSE(r.error.empty());
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
    }
}

TEST_F(HttpClientTest, ARedirectIsFollowedWithinTheLimitAndTheSchemesAllowed) {
    EXPECT_EQ(fetch(server.url("/moved")).body, "<MoreGames/>");

    HttpRequestOptions httpsOnly;
    // Only the hop is restricted: `allowHttp` keeps its default, so the first request may still
    // use http.
    httpsOnly.allowHttpRedirect = false;
    EXPECT_FALSE(fetch(server.url("/moved"), httpsOnly).ok) << "a redirect to http where only https may follow";

    HttpRequestOptions noRedirects;
    // With a limit of 0 the first redirect is already one too many.
    noRedirects.maxRedirects = 0;
    EXPECT_FALSE(fetch(server.url("/moved"), noRedirects).ok);
}

TEST_F(HttpClientTest, ASilentServerNeitherBlocksFramesNorHangsTheRequest) {
    HttpRequestOptions quick;
    quick.totalTimeoutMs = 300;
    std::optional<HttpResult> got;
    HttpClient::of(app).get(server.url("/slow"), [&](const HttpResult& r) { got = r; }, quick);
    // Frames run while the server keeps silent.
    for (int i = 0; i < 5; ++i) app.frame();
    // Relies on the five frames finishing well inside the 300 ms timeout.
    EXPECT_FALSE(got);
    EXPECT_EQ(HttpClient::of(app).pending(), 1u);
    ASSERT_TRUE(runFramesUntil(app, [&] { return got.has_value(); }));
    EXPECT_FALSE(got->ok);
    // Leaves out the first letter so that both "Timed out" and "timed out" match.
    EXPECT_NE(got->error.find("imed out"), std::string::npos) << got->error;
}

TEST_F(HttpClientTest, RefusedAddressesAreAnsweredWithoutTouchingTheNetwork) {
    HttpRequestOptions httpsOnly;
    httpsOnly.allowHttp = false;
    for (const std::string& url : {std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/"),
                                  server.url("/feed.xml?a b"), std::string("/feed.xml"), std::string("")}) {
        SCOPED_TRACE(url);
        // `fetch` also checks that a refusal, like a real answer, is not delivered inside `get()`.
        const HttpResult r = fetch(url);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("refused address"), std::string::npos) << r.error;
    }
    EXPECT_NE(fetch(server.url("/feed.xml"), httpsOnly).error.find("only https"), std::string::npos);
    // Refused addresses never enter the `sent()` list, and the server's count confirms that
    // nothing reached it.
    EXPECT_TRUE(HttpClient::of(app).sent().empty());
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(HttpClientTest, ACancelledRequestNeverCallsBack) {
    bool called = false;
    const uint64_t id = HttpClient::of(app).get(server.url("/feed.xml"), [&](const HttpResult&) { called = true; });
    HttpClient::of(app).cancel(id);
    // A second request to the same place. The client runs both at once, so either may be answered
    // first: wait until the server has had the cancelled one too, then give its answer time to arrive.
    EXPECT_TRUE(fetch(server.url("/feed.xml")).ok);
    // Without this the test could pass merely because the cancelled request never went out.
    EXPECT_TRUE(runFramesUntil(app, [&] { return server.requests() == 2; })) << "the cancelled request was not sent";
    // The result is ignored on purpose: running out of time is the expected outcome, and the next
    // line checks `called`.
    runFramesUntil(app, [&] { return called; }, 0.5);
    EXPECT_FALSE(called);
    EXPECT_EQ(server.requests(), 2);
}

}  // namespace
