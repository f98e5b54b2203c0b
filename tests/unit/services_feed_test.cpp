// The more-games feed on its two screens, fetched from a real server on 127.0.0.1: the icon row and
// the featured title of MORE GAMES, the mission card's store list, the store pages opened through the
// URL opener, and the hostile feeds and images that must leave the screens working.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "LocalHttpServer.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/net/UrlOpener.hpp"
#include "engine/ui/Pictures.hpp"
#include "game/services/LoadAssets.hpp"
#include "game/services/ReadData.hpp"
#include "menus_test_support.hpp"
#include "services_content_support.hpp"

namespace {

using longshot::test::LocalHttpServer;
using longshot::test::runFramesUntil;
using menustest::MenuRun;
using servicestest::ServicesContentDir;

// stb hands over the encoded bytes through this callback, with `context` being the string given to
// the writer. Appending keeps the result whole even if the bytes come in several pieces.
void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

// Each byte is 200, so the picture is one flat, partly transparent grey; the tests look only at
// its size. The last argument to the writer is the length of a row in bytes, four for each pixel.
std::string png(int w, int h) {
    std::vector<unsigned char> rgba(size_t(w) * h * 4, 200);
    std::string out;
    stbi_write_png_to_func(append, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

// The values go into the XML as they are, without escaping, so links given here must not contain
// an ampersand or an angle bracket.
std::string rowGame(const std::string& store, const std::string& icon) {
    return "<Game><PlayStoreLink>" + store + "</PlayStoreLink><IconLink>" + icon + "</IconLink></Game>";
}

// The same image address serves as screenshot and icon, so a title's picture is good or bad as a
// whole.
std::string storeTitle(const std::string& title, const std::string& shot, const std::string& page) {
    return "<Game><Title>" + title + "</Title><GameScreenshot>" + shot + "</GameScreenshot><GameIcon>" + shot +
           "</GameIcon><PlayStoreLink>" + page + "</PlayStoreLink></Game>";
}

class FeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The feed holds full addresses on this server, so the port must be bound before the base
        // address is read. Serving starts at the end, once all pages are in place.
        server.bind();
        // The two sizes lie on either side of the 300 x 300 limit the screens show: 400 x 350 must
        // be cut down, while 64 x 64 must stay whole.
        server.text("/icon.png", png(400, 350), "image/png");
        server.text("/small.png", png(64, 64), "image/png");
        server.text("/page.html", "<html>not an image</html>", "text/html");
        const std::string base = server.url("");
        std::string feed = "<MoreGames>";
        // This first featured entry is there to be passed over. It has its own link and the small
        // image, so using it would show in both the stored links and the picture's size.
        feed += "<FeaturedGame_Android><PlayStoreLink>https://store.example.com/first</PlayStoreLink>"
                "<IconLink>" + base + "/small.png</IconLink></FeaturedGame_Android>";
        feed += "<FeaturedGame_Android><PlayStoreLink>https://store.example.com/featured</PlayStoreLink>"
                "<IconLink>" + base + "/icon.png</IconLink></FeaturedGame_Android>";
        feed += "<Android>";
        feed += rowGame("https://store.example.com/1", base + "/icon.png");
        feed += rowGame("https://store.example.com/2", base + "/small.png");
        feed += rowGame("https://store.example.com/3", base + "/icon.png");
        feed += rowGame("javascript:alert(1)", base + "/page.html");    // a hostile title
        // The store link is good but the icon is a local file, so the entry keeps its place in the
        // row while its picture is refused.
        feed += rowGame("https://store.example.com/5", "file:///etc/passwd");
        feed += "<MirrowenStudios><AllGames>";
        feed += storeTitle("Ridge Runner", base + "/icon.png", "https://store.example.com/ridge");
        feed += storeTitle("Harbour Watch", base + "/small.png", "https://store.example.com/harbour");
        feed += storeTitle("Glen Patrol", base + "/page.html", "https://store.example.com/glen");
        feed += storeTitle("Fourth", base + "/icon.png", "https://store.example.com/fourth");
        // A title without links stops the store list. The good title after it is there to show
        // that reading does not go on past this point.
        feed += "<Game><Title>No links</Title></Game>";
        feed += storeTitle("After the broken one", base + "/icon.png", "https://store.example.com/after");
        feed += "</AllGames></MirrowenStudios></Android></MoreGames>";
        server.text("/feed.xml", feed);
        // The elements are never closed, so the text arrives with success from the server and
        // fails only when it is parsed.
        server.text("/broken.xml", "<MoreGames><Android><Game>");
        server.start();
    }

    // A menu run whose feed address is `path` on the server ("" for none).
    std::unique_ptr<MenuRun> menu(const std::string& path) {
        // An empty path must stay an empty address; passing it through server.url would give the
        // server's root, and something would be sent.
        content = std::make_unique<ServicesContentDir>(servicestest::ServiceAddresses::feedAt(path.empty() ? "" : server.url(path)));
        auto run = std::make_unique<MenuRun>(content->path());
        // The preference is set before start(), so the menu finds it there when it first runs.
        run->prefs().setFloat("PolicyAgreed", 1);
        run->start();
        return run;
    }

    LocalHttpServer server;
    std::unique_ptr<ServicesContentDir> content;
};

// One run carries the whole story, because the row, the store list and the opener all work from
// the same feed; the later counts build on the earlier steps.
TEST_F(FeedTest, TheFeedFillsTheIconRowTheFeaturedTitleAndTheStoreList) {
    auto run = menu("/feed.xml");
    eng::Application& app = run->app;
    auto& pictures = eng::ui::Pictures::of(app);
    auto* row = app.findObjectOfType<game::LoadAssets>();
    ASSERT_NE(row, nullptr);
    // Having nothing pending is not enough by itself, as that can also hold before the images have
    // been asked for. The number sent rules out such an early end.
    ASSERT_TRUE(runFramesUntil(app, [&] { return eng::net::HttpClient::of(app).sent().size() >= 9 &&
                                                 eng::net::HttpClient::of(app).pending() == 0; }));

    // Five items at 0, +200, -200, +400, -400 from the template's x, in the row.
    const float offsets[] = {0, 200, -200, 400, -400};
    // Items are named from 1 and the offsets count from 0, so item 4 is compared with offsets[3],
    // which is 400.
    for (int i = 0; i < 5; ++i) {
        eng::GameObject& item = run->object("MoreGames/IconRow/" + std::to_string(i + 1));
        EXPECT_FLOAT_EQ(item.getComponent<eng::ui::RectTransform>()->anchoredPosition.x, offsets[i]) << i;
    }
    EXPECT_EQ(run->find("MoreGames/IconRow/6"), nullptr);
    EXPECT_EQ(run->text("MoreGames/MoreGamesStatus"), "");

    // The second featured entry counts: its links are stored and its image (a 300 x 300 part) shown.
    EXPECT_EQ(run->prefs().getString("PlayStoreLink"), "https://store.example.com/featured");
    EXPECT_EQ(run->prefs().getString("IconLink"), server.url("/icon.png"));
    const auto* feature = run->object("MoreGames/Feature").getComponent<eng::ui::Image>();
    // The picture must exist before its size is read, so a missing one ends the test here.
    ASSERT_NE(pictures.find(feature->sprite), nullptr);
    // The 400 x 350 image loses 100 pixels of width and 50 of height; the small image of the first
    // entry would have given 64.
    EXPECT_EQ(pictures.find(feature->sprite)->width, 300);
    EXPECT_EQ(pictures.find(feature->sprite)->height, 300);
    // Icons: the good ones shown (a small one whole), the page and the file left empty, with a reason.
    EXPECT_EQ(pictures.find(row->IconImages[1]->sprite)->width, 64);
    EXPECT_EQ(row->IconImages[3]->sprite, "");
    EXPECT_EQ(row->IconImages[4]->sprite, "");
    EXPECT_EQ(menustest::logged("not a PNG or JPEG"), 2) << "the row's and the store list's page";
    // The refused one is the file address of the fifth icon, which is turned down by its scheme.
    EXPECT_EQ(menustest::logged("refused address"), 1);

    // Tapping opens the store pages through the opener; a hostile one is refused.
    auto& opener = eng::net::UrlOpener::of(app);
    run->hub().OpenMenu("MoreGames");
    run->seconds(1);
    ASSERT_TRUE(run->click("MoreGames/IconRow/3"));
    ASSERT_TRUE(run->click("MoreGames/Feature"));
    // The click itself succeeds, since the button is there and takes the press. The refusal comes
    // later, in the opener, and so the list of opened addresses holds only the two before it.
    ASSERT_TRUE(run->click("MoreGames/IconRow/4"));
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://store.example.com/3", "https://store.example.com/featured"}));
    EXPECT_EQ(menustest::logged("Refused to open URL: javascript:alert(1)"), 1);

    // The mission card's list: three buttons for the first three titles; the fourth has no button.
    auto* list = app.findObjectOfType<game::ReadData>();
    ASSERT_NE(list, nullptr);
    // Four titles are kept although the feed has six entries: the fifth has no links and ends the
    // list, and the sixth is not reached.
    EXPECT_EQ(list->Title, (std::vector<std::string>{"Ridge Runner", "Harbour Watch", "Glen Patrol", "Fourth"}));
    EXPECT_EQ(menustest::logged("Not Found"), 1) << "the title without links ends the list";
    EXPECT_EQ(run->text("MoreGamesPanel/MoreGame 2"), "Harbour Watch");
    EXPECT_NE(pictures.find(run->object("MoreGamesPanel/MoreGame 1").getComponent<eng::ui::Image>()->sprite), nullptr);
    run->hub().OpenMenu("MissionSelection");
    run->seconds(1);
    // The panel is brought up by the mission screen's button before its own buttons can be
    // pressed.
    ASSERT_TRUE(run->click("MissionSelection/ShowMoreGames"));
    ASSERT_TRUE(run->click("MoreGamesPanel/MoreGame 2"));
    // The opener still holds the two addresses from before, so only the newest is compared.
    EXPECT_EQ(opener.opened().back(), "https://store.example.com/harbour");
}

// Both screens must say there are no games by themselves, as no reply will ever come to prompt
// them.
TEST_F(FeedTest, WithoutAnAddressNothingIsSentAndTheScreensSaySo) {
    auto run = menu("");
    run->seconds(1);
    EXPECT_TRUE(eng::net::HttpClient::of(run->app).sent().empty());
    EXPECT_EQ(server.requests(), 0);
    EXPECT_EQ(run->text("MoreGames/MoreGamesStatus"), game::kNoGamesText);
    EXPECT_EQ(run->text("MoreGamesPanel/MoreGamesStatus"), game::kNoGamesText);
    EXPECT_EQ(run->find("MoreGames/IconRow/1"), nullptr);
    // The store button is part of the panel and is switched off, unlike the row's items, which are
    // made from the feed and so do not exist here.
    EXPECT_FALSE(run->object("MoreGamesPanel").transform().find("MoreGame 1")->gameObject().activeSelf());
}

TEST_F(FeedTest, ABrokenOrMissingFeedLeavesTheScreensWorking) {
    // The two failures come at different steps: the broken feed arrives and cannot be parsed,
    // while the missing one fails as a request. Each has its own log text, and the screens must
    // end up alike.
    for (auto [path, why] : {std::pair{"/broken.xml", "not XML"}, std::pair{"/no-such-feed.xml", "ERROR: "}}) {
        SCOPED_TRACE(path);
        auto run = menu(path);
        ASSERT_TRUE(runFramesUntil(run->app, [&] { return eng::net::HttpClient::of(run->app).pending() == 0; }));
        EXPECT_EQ(run->text("MoreGames/MoreGamesStatus"), game::kNoGamesText);
        EXPECT_EQ(run->text("MoreGamesPanel/MoreGamesStatus"), game::kNoGamesText);
        run->hub().OpenMenu("MoreGames");
        run->seconds(1);
        EXPECT_TRUE(run->click("MoreGames/Feature")) << "the featured image without a title opens nothing";
        EXPECT_TRUE(eng::net::UrlOpener::of(run->app).opened().empty());
        EXPECT_TRUE(run->click("MoreGames/back"));
        // Each screen loads the feed for itself, so one bad feed is reported twice.
        EXPECT_EQ(menustest::logged(why), 2) << "both screens";
    }
}

}  // namespace
