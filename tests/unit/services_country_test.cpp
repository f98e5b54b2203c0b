// The country look-up: nothing leaves the machine until the player allows it; then the rounded
// position goes to the geocoding service and the answer's country is stored and shown.
#include <gtest/gtest.h>

#include <atomic>
#include <clocale>

#include "LocalHttpServer.hpp"
#include "engine/content/Resources.hpp"
#include "engine/location/LocationService.hpp"
#include "engine/net/HttpClient.hpp"
#include "game/services/CountryLookupToggle.hpp"
#include "game/services/LeaderBoardManager.hpp"
#include "game/services/WWWFormScore.hpp"
#include "services_content_support.hpp"
#include "services_test_support.hpp"

namespace {

using game::WWWFormScore;
using longshot::test::LocalHttpServer;
using longshot::test::runFramesUntil;

// A geocoding answer whose components are, in order, a route, a town, a region and the country.
std::string answer(const std::string& status, const std::string& countryCode) {
    // The one name fills both the long and the short name, so for the country the code itself is
    // the short name: component("GB", "country") gives a short_name of GB. A second type,
    // "political", follows the telling one, as an address component may have several types.
    auto component = [](const std::string& name, const std::string& type) {
        return "<address_component><long_name>" + name + "</long_name><short_name>" + name +
               "</short_name><type>" + type + "</type><type>political</type></address_component>";
    };
    // The first result holds four components and a type of its own before them, so the country has
    // to be found by its type and not by its place. The second result carries FR: a reader that
    // ran past the first result, or kept the last country it met, would give FR in place of GB.
    return "<GeocodeResponse><status>" + status + "</status><result><type>street_address</type>" +
           component("A82", "route") + component("Glasgow", "locality") + component("Scotland", "administrative_area_level_1") +
           component(countryCode, "country") + "</result><result>" + component("FR", "country") +
           "</result></GeocodeResponse>";
}

// An empty code is the one sign of failure, whether the text is not XML, has another status, lacks
// a country or holds something other than two letters there. "GBR" fails by its length, and the
// escaped markup would turn into "<b>" once the XML is read, so neither may reach the stored
// country.
TEST(CountryAnswerTest, TheFirstResultsCountryComponentGivesTheCode) {
    struct Case {
        const char* what;
        std::string text;
        std::string code;
    } cases[] = {
        {"the fourth component is the country", answer("OK", "GB"), "GB"},
        {"a status other than OK", answer("ZERO_RESULTS", "GB"), ""},
        {"no country component",
         "<GeocodeResponse><status>OK</status><result><address_component><short_name>A82</short_name>"
         "<type>route</type></address_component></result></GeocodeResponse>",
         ""},
        {"not XML", "{\"status\": \"OK\"}", ""},
        {"not a two-letter code", answer("OK", "GBR"), ""},
        {"markup for a code", answer("OK", "&lt;b&gt;"), ""},
        {"nothing", "", ""},
    };
    // The failed checks do not stop the loop, and the trace names the case in each message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WWWFormScore::countryOf(c.text), c.code);
    }
}

// The address must be the same in each locale, because a decimal comma would run into the comma
// between latitude and longitude.
TEST(CountryAnswerTest, ThePositionIsRoundedAndWrittenWithAPointWhateverTheLocale) {
    // A locale with a decimal comma, where the machine has one.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        // setlocale returns null for a locale the machine lacks, and that one is skipped. "C" is
        // part of the standard, so the checks run at least once.
        if (!std::setlocale(LC_ALL, name)) continue;
        // One decimal is kept: 55.8642 becomes 55.9 and -4.2518 becomes -4.3. The base ends in a
        // slash here and has none in the next check, yet both give a single slash before "maps".
        EXPECT_EQ(WWWFormScore::requestAddress("https://geo.example.com/", 55.8642, -4.2518),
                  "https://geo.example.com/maps/api/geocode/xml?latlng=55.9,-4.3&sensor=true")
            << name;
        // These are the edges of rounding: -0.04 must come out as 0.0 without a minus sign, and
        // 179.96 goes up to 180.0.
        EXPECT_EQ(WWWFormScore::requestAddress("https://geo.example.com", -0.04, 179.96),
                  "https://geo.example.com/maps/api/geocode/xml?latlng=0.0,180.0&sensor=true");
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, "C");
}

class CountryLookUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both parameters are joined into one string, so a single comparison with "55.9,-4.3&true"
        // checks the position and the sensor flag.
        server.server.Get("/maps/api/geocode/xml", [this](const httplib::Request& req, httplib::Response& res) {
            query = req.get_param_value("latlng") + "&" + req.get_param_value("sensor");
            res.set_content(answer("OK", "GB"), "application/xml");
        });
        // The target is plain http, and the test that uses this route expects one request in all:
        // the one that receives the redirect.
        server.redirect("/moved/maps/api/geocode/xml", "http://127.0.0.1:1/maps/api/geocode/xml");
        server.start();
    }

    // A leaderboard-like object with the look-up, in a run whose geocoding service is `base`.
    WWWFormScore& lookUp(eng::Application& app, const std::string& base) {
        // The fixture owns the content directory, so it outlasts this call and the application can
        // go on reading from it. A second call in the same test replaces the first directory.
        content = std::make_unique<servicestest::ServicesContentDir>(servicestest::ServiceAddresses::geocodingAt(base));
        app.addSystem<eng::Resources>(content->path());
        // The source stands in for the machine's location and counts how often it is asked. It
        // reads `located` at the moment of the question, so a test sets that before the look-up
        // runs.
        eng::LocationService::of(app).setSource([this](int waits) {
            ++locationAsked;
            EXPECT_EQ(waits, game::kLocationWaits);
            return located ? eng::LocationAnswer{eng::GeoPosition{55.8642, -4.2518}, ""}
                           : eng::LocationAnswer{std::nullopt, "no fix"};
        });
        eng::GameObject& board = app.createObject("Leaderboard");
        auto& score = board.addComponent<WWWFormScore>();
        // The status text is set before any frame runs, so the component has it when its look-up
        // starts.
        score.Status = &app.createObject("Country", &board).addComponent<eng::ui::Text>();
        // The manager sits on the same object as the score component, and a test checks that its
        // reference ends up pointing there.
        board.addComponent<game::LeaderBoardManager>();
        return score;
    }

    void settle(eng::Application& app) {
        for (int i = 0; i < 3; ++i) app.frame();  // the look-up starts with its component
        // Waiting at once would prove nothing, since both services are idle before the look-up has
        // begun; hence the frames run first.
        runFramesUntil(app, [&] {
            return !eng::LocationService::of(app).busy() && eng::net::HttpClient::of(app).pending() == 0;
        });
        // An idle client means only that the answer has arrived. These frames give the components
        // time to store and show it.
        for (int i = 0; i < 3; ++i) app.frame();
    }

    LocalHttpServer server;
    std::unique_ptr<servicestest::ServicesContentDir> content;
    std::string query;
    std::atomic<int> locationAsked{0};
    bool located = true;
};

TEST_F(CountryLookUpTest, NothingIsAskedOrSentUntilThePlayerAllowsIt) {
    eng::Application app;
    WWWFormScore& score = lookUp(app, server.url(""));
    // The manager has found the score component already, before any frame has run.
    EXPECT_EQ(app.findObjectOfType<game::LeaderBoardManager>()->ref_wwwformScore.get(), &score);
    settle(app);
    EXPECT_EQ(locationAsked, 0);
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(eng::net::HttpClient::of(app).sent().empty());
    EXPECT_FALSE(app.prefs().hasKey("Country"));
    EXPECT_EQ(score.Status->text, "");

    // Allowed: the rounded position is sent, the country stored and shown.
    app.prefs().setInt(game::kCountryLookupKey, 1);
    // The log is emptied so that the counts of one below belong to the allowed look-up alone.
    eng::LogRecord::instance().clear();
    // The component's own start has passed with the setting off, so the look-up is started again
    // by hand.
    EXPECT_TRUE(score.getGeographicalCoordinates());
    settle(app);
    EXPECT_EQ(locationAsked, 1);
    EXPECT_EQ(query, "55.9,-4.3&true");
    EXPECT_EQ(app.prefs().getString("Country"), "GB");
    EXPECT_EQ(score.Status->text, "Country: GB");
    EXPECT_EQ(servicestest::logged(eng::LogLevel::Message, "coroutine Working"), 1);
    EXPECT_EQ(servicestest::logged(eng::LogLevel::Message, "Coutry GB"), 1);
}

// The first three cases stop before the location is asked for, because the service address is no
// good; the last has a good address and asks once, but gets no position.
TEST_F(CountryLookUpTest, WithoutAPositionOrASafeServiceNothingIsSent) {
    struct Case {
        const char* what;
        std::string base;
        bool located;
        int asked;
    } cases[] = {
        {"no service set", "", true, 0},
        {"plain http to another host", "http://geo.example.com", true, 0},
        {"not a web address", "file:///etc/hosts", true, 0},
        {"no position", server.url(""), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Application app;
        app.prefs().setInt(game::kCountryLookupKey, 1);
        // IE differs from the GB the server would answer, so a look-up that went through by
        // mistake would show.
        app.prefs().setString("Country", "IE");
        located = c.located;
        locationAsked = 0;
        WWWFormScore& score = lookUp(app, c.base);
        settle(app);
        EXPECT_EQ(locationAsked, c.asked);
        EXPECT_TRUE(eng::net::HttpClient::of(app).sent().empty());
        EXPECT_EQ(app.prefs().getString("Country"), "IE");
        EXPECT_EQ(score.Status->text, "Country: IE") << "the stored country is still shown";
    }
    // This is checked after the loop and covers all four cases, including the one whose address is
    // the live server.
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(CountryLookUpTest, ARedirectToPlainHttpIsNotFollowed) {
    eng::Application app;
    app.prefs().setInt(game::kCountryLookupKey, 1);
    lookUp(app, server.url("/moved"));
    settle(app);
    // One request means the redirect was received and its target was not asked for on this server.
    // The missing key below shows that no country came of it.
    EXPECT_EQ(server.requests(), 1);
    EXPECT_FALSE(app.prefs().hasKey("Country"));
    EXPECT_GE(servicestest::logged(eng::LogLevel::Warning, "Country look-up failed"), 1);
}

}  // namespace
