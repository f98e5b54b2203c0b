// The URL opener: which addresses pass, what a refusal logs, and that an accepted address reaches the
// handler as exactly one argument, with no shell in between.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "TempDir.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/UrlOpener.hpp"
#include "engine/net/WebAddress.hpp"

namespace {

using eng::Application;
using eng::LogLevel;
using eng::net::UrlOpener;

// Counts the entries of one level whose text contains the given part. The record is shared through
// instance(), so a count covers just one case only if the record was cleared before it.
int logged(LogLevel level, const std::string& part) {
    int n = 0;
    for (const auto& line : eng::LogRecord::instance().lines())
        if (line.level == level && line.text.find(part) != std::string::npos) ++n;
    return n;
}

TEST(UrlOpenerTest, OnlyHttpAndHttpsAddressesAreOpened) {
    struct Case {
        std::string url;
        bool opened;
    } cases[] = {
        {"https://play.example.com/store/apps/details?id=com.example.game", true},
        {"http://example.com/privacy", true},
        {"HTTPS://EXAMPLE.COM/Privacy", true},
        {"https://example.com:8443/a#top", true},
        {"file:///etc/passwd", false},
        {"/home/player/.local/share/longshot/prefs.db", false},
        {"~/notes.txt", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"intent://details?id=x#Intent;scheme=market;end", false},
        {"market://details?id=com.example", false},
        {"ftp://example.com/file", false},
        {"https://example.com/a b", false},
        {" https://example.com/", false},
        {"https://example.com/\n--help", false},
        {"--help", false},
        {"https://", false},
        {"http:example.com", false},
        {"example.com", false},
        {"", false},
        {"https://example.com/" + std::string(3000, 'a'), false},
    };
    // Each row checks the return value, the opener's own list and the log together, so an address
    // that is refused but still listed, or opened without a log line, fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new application for each row keeps opened() at 0 or 1; with a shared one the accepted
        // rows would add up.
        Application app;
        eng::LogRecord::instance().clear();
        EXPECT_EQ(UrlOpener::of(app).open(c.url), c.opened);
        EXPECT_EQ(UrlOpener::of(app).opened().size(), c.opened ? 1u : 0u);
        // The logged address must match the input as spelled: the upper-case HTTPS row has to
        // appear with its case unchanged.
        EXPECT_EQ(logged(LogLevel::Message, "Open URL: " + c.url), c.opened ? 1 : 0);
        EXPECT_EQ(logged(LogLevel::Warning, "Refused to open URL: "), c.opened ? 0 : 1);
    }
}

TEST(UrlOpenerTest, LoopbackHostsAreRecognised) {
    std::string reason;
    for (const char* url : {"http://127.0.0.1:8080/x", "http://localhost/", "http://[::1]:1/"}) {
        auto a = eng::net::parseWebAddress(url, reason);
        ASSERT_TRUE(a) << url << ": " << reason;
        EXPECT_TRUE(a->loopback) << url;
    }
    // The host only begins like a loopback address and is really a name under example.com, so
    // comparing prefixes would get this wrong.
    auto remote = eng::net::parseWebAddress("https://127.0.0.1.example.com/", reason);
    ASSERT_TRUE(remote);
    EXPECT_FALSE(remote->loopback);
}

TEST(UrlOpenerTest, TheHandlerGetsTheAddressAsItsOneArgumentWithoutAShell) {
    longshot::test::TempDir dir;
    const auto script = dir / "handler.sh";
    const auto out = dir / "args.txt";
    const auto pwned = dir / "pwned";
    {
        // The inner block closes the stream, so the script is fully written before anything tries
        // to run it.
        std::ofstream s(script);
        // The script writes its argument count and then its first argument, each on its own line.
        // An address split in two would show as a count of 2.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    Application app;  // headless: nothing starts unless asked
    UrlOpener& opener = UrlOpener::of(app);
    opener.handler = script.string();
    // The characters &, $(, ;, ` and | all mean something to a shell, so the address comes through
    // unchanged only if no shell reads it.
    const std::string url = "https://example.com/a?x=1&y=$(touch%20" + pwned.string() + ");z=`id`|w";
    // An accepted address returns true even though no handler is started.
    ASSERT_TRUE(opener.open(url));
    EXPECT_FALSE(std::filesystem::exists(out)) << "headless runs start nothing";

    opener.setLaunchHandler(true);
    ASSERT_TRUE(opener.open(url));
    // Waits up to 500 x 10 ms = 5 s for the handler's output, running a frame on each pass, and
    // stops as soon as the file exists.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        app.frame();
    }
    // The redirection creates the file before printf fills it, so the file can exist while still
    // empty. The pause gives the write time to finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(pwned));
}

}  // namespace
