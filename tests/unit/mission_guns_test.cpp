// The guns file: the shipped one gives every gun of the mission in slot order, and each kind of fault is
// one error naming the file, line and column, with nothing read.
#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "../support/SeededApp.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "game/mission/GunSettings.hpp"
#include "level_test_support.hpp"

using namespace game;

namespace {

using leveltest::loggedErrors;

using Attributes = std::vector<std::pair<std::string, std::string>>;

// A <Gun> element: every value a gun needs, then `changes` (a new value, or "" to leave one out).
std::string gun(const std::string& name, const std::string& kind, const Attributes& changes = {}) {
    // The defaults alone make a valid Hitscan gun. A Launcher also needs its blast values, a
    // Shotgun gets pellets and a Scoped gun its zoom, all through `changes`.
    Attributes attributes = {{"name", name}, {"kind", kind},    {"damage", "30"}, {"fireRate", "0.5"},
                             {"clip", "10"}, {"reserve", "40"}, {"reload", "2"},  {"range", "100"}};
    // A known name gets its new value in place and an unknown one is added at the end, unchecked,
    // so a test can write a misspelt attribute such as zooom="2" into the element.
    for (const auto& [key, value] : changes) {
        auto at = std::find_if(attributes.begin(), attributes.end(), [&](const auto& a) { return a.first == key; });
        if (at == attributes.end())
            attributes.emplace_back(key, value);
        else
            at->second = value;
    }
    std::string text = "<Gun";
    // An empty value drops the attribute altogether: {"reserve", ""} gives an element with no
    // reserve at all, not reserve="". Values go in unescaped, so they must hold no quotes or other
    // XML markup.
    for (const auto& [key, value] : attributes)
        if (!value.empty()) text += " " + key + "=\"" + value + "\"";
    return text + "/>";
}

// What the RPG and the grenade have in common. The fuse is not here because the grenade alone adds
// one.
const Attributes kBlast = {{"speed", "40"}, {"blastRadius", "6"}, {"blastDamage", "200"}};

// The eight guns, one a line from line 3 on (the M1911 on line 3, the M4 on line 6, the Sniper on 8).
std::vector<std::pair<std::string, std::string>> allGuns() {
    Attributes grenade = kBlast;
    grenade.emplace_back("fuse", "2.5");
    // This order is that of the file, not of the slots: M1911 comes first here but belongs in slot
    // 6, and the Grenade comes last but belongs in slot 0. The places expected in the faults below
    // count on it, so moving a gun changes their line numbers.
    return {{"M1911", gun("M1911", "Hitscan")},
            {"RPG", gun("RPG", "Launcher", kBlast)},
            {"MP5", gun("MP5", "Hitscan", {{"automatic", "true"}})},
            {"M4", gun("M4", "Hitscan")},
            {"Shotgun", gun("Shotgun", "Shotgun", {{"pellets", "8"}})},
            {"Sniper", gun("Sniper", "Scoped", {{"clip", "5"}, {"reserve", "30"}, {"zoom", "4 8"}})},
            {"MK 11", gun("MK 11", "Scoped", {{"zoom", "3 6"}})},
            {"Grenade", gun("Grenade", "Grenade", grenade)}};
}

// A complete file with one gun's element replaced (or left out when `replacement` is empty), and one
// more line after the guns when `extra` is set (line 11).
std::string gunsFile(const std::string& replaceName = "", const std::string& replacement = "",
                     const std::string& extra = "") {
    std::string text = "<?xml version=\"1.0\"?>\n<Guns>\n";
    // A replaced gun keeps its line, while a gun left out moves the later ones up by one. The
    // default empty name matches no gun, so all eight are written unchanged.
    for (const auto& [name, element] : allGuns()) {
        if (name != replaceName)
            text += "  " + element + "\n";
        else if (!replacement.empty())
            text += "  " + replacement + "\n";
    }
    if (!extra.empty()) text += "  " + extra + "\n";
    return text + "</Guns>\n";
}

// Gives each test an empty log, since the tests judge a read by the exact errors it leaves as well
// as by its result.
class GunsFile : public ::testing::Test {
protected:
    void SetUp() override {
        eng::installLogRecord();
        // The record is one shared instance, so errors left by an earlier test would otherwise be
        // counted in this one.
        eng::LogRecord::instance().clear();
    }
};

// Reads through the Resources system from the real content directory, so a bad edit to the shipped
// guns file fails here, with the logged errors printed.
TEST_F(GunsFile, TheShippedFileGivesEveryGunInSlotOrder) {
    eng::Application app{longshot::test::seededConfig()};
    app.addSystem<eng::Resources>(LONGSHOT_CONTENT_DIR);
    auto guns = readGunSettings(app);
    ASSERT_TRUE(guns.has_value()) << ::testing::PrintToString(loggedErrors());
    // Must hold before the loop and the fixed indexes below, which would otherwise read past the
    // end of one of the lists.
    ASSERT_EQ(guns->size(), kMissionGunOrder.size());
    for (size_t slot = 0; slot < guns->size(); ++slot) EXPECT_EQ((*guns)[slot].name, kMissionGunOrder[slot]);
    // The kinds the kit needs for each gun's behaviour.
    EXPECT_EQ((*guns)[1].kind, eng::fps::WeaponKind::Launcher);
    EXPECT_EQ((*guns)[4].kind, eng::fps::WeaponKind::Shotgun);
    EXPECT_EQ((*guns)[5].kind, eng::fps::WeaponKind::Scoped);
    EXPECT_EQ((*guns)[0].kind, eng::fps::WeaponKind::Grenade);
    // Each gun its own report, the grenade's throw included.
    std::set<GunSound> sounds;
    // The set drops duplicates, so its size equals the number of guns only if no two share a
    // sound. The check for a value comes first because an empty optional must not be dereferenced.
    for (const GunSettings& gun : *guns) {
        ASSERT_TRUE(gun.sound.has_value()) << gun.name;
        sounds.insert(*gun.sound);
    }
    EXPECT_EQ(sounds.size(), guns->size());
    EXPECT_TRUE(loggedErrors().empty());
}

// Parses text directly, with no application or content directory, then applies one of the parsed
// guns to a bare weapon component.
TEST_F(GunsFile, ReadsEveryValueAndOrdersBySlotWhateverTheFileOrder) {
    // The grenade, moved to the top of the file, lands in slot 0, and the pistol written next in slot 6.
    std::string text = gunsFile("Grenade");
    // blastForce is given only here; the other grenades and launchers leave it out and are still
    // accepted, so it is optional.
    Attributes grenade = kBlast;
    grenade.insert(grenade.end(), {{"blastForce", "12"}, {"fuse", "2.5"}});
    text.replace(text.find("<Guns>\n") + 7, 0, "  " + gun("Grenade", "Grenade", grenade) + "\n");
    auto guns = readGunSettingsText("Guns.xml", text);
    ASSERT_TRUE(guns.has_value()) << ::testing::PrintToString(loggedErrors());
    const GunSettings& thrown = guns->front();
    EXPECT_EQ(thrown.name, "Grenade");
    EXPECT_EQ((*guns)[6].name, "M1911");
    EXPECT_FLOAT_EQ(thrown.blastForce, 12);
    EXPECT_FLOAT_EQ(thrown.fuse, 2.5f);
    EXPECT_FLOAT_EQ(thrown.speed, 40);
    const GunSettings& sniper = (*guns)[5];
    // The attribute "4 8" is one string with the levels parted by a space, read as two numbers in
    // the order written.
    EXPECT_EQ(sniper.zoomLevels, (std::vector<float>{4, 8}));
    EXPECT_EQ(sniper.clip, 5);
    EXPECT_EQ(sniper.reserve, 30);
    EXPECT_FLOAT_EQ(sniper.damage, 30);
    EXPECT_FLOAT_EQ(sniper.fireRate, 0.5f);
    EXPECT_EQ((*guns)[4].pellets, 8);
    EXPECT_TRUE((*guns)[2].automatic);
    // The grenade's element has neither automatic nor zoom: a missing automatic reads as false and
    // a missing zoom as no levels.
    EXPECT_FALSE((*guns)[0].automatic);
    EXPECT_TRUE((*guns)[0].zoomLevels.empty());

    eng::Application app{longshot::test::seededConfig()};
    eng::GameObject& object = app.createObject("Sniper");
    auto& weapon = object.addComponent<eng::fps::Weapon>();
    applyGunSettings(app, sniper, weapon);
    EXPECT_EQ(weapon.kind, eng::fps::WeaponKind::Scoped);
    EXPECT_EQ(weapon.clipSize, 5);
    // Applying the settings also fills the clip: clip="5" sets both the clip size and the rounds
    // in it.
    EXPECT_EQ(weapon.ammoInClip, 5);
    EXPECT_EQ(weapon.maxReserveAmmo, 30);
    EXPECT_FLOAT_EQ(weapon.fireRate, 0.5f);
    EXPECT_FLOAT_EQ(weapon.range, 100);
    EXPECT_EQ(weapon.zoomLevels, sniper.zoomLevels);
}

// One broken file and the error it must give. `what` also becomes part of the test's name, so it
// has to stay unique once its spaces are turned into underscores.
struct Fault {
    const char* what;
    std::string text;
    const char* message;  // the error after "Guns.xml:"
};

// Takes the log set-up from GunsFile and the cases from WithParamInterface, so every fault starts
// with an empty log.
class GunsFileFault : public GunsFile, public ::testing::WithParamInterface<Fault> {};

TEST_P(GunsFileFault, IsOneErrorWithItsPlaceAndNothingRead) {
    const Fault& fault = GetParam();
    EXPECT_FALSE(readGunSettingsText("Guns.xml", fault.text).has_value());
    std::vector<std::string> errors = loggedErrors();
    // Exactly one error: a reader that went on after the fault and reported its consequences too
    // would fail here. It is also what makes errors[0] valid below.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], std::string("Guns.xml:") + fault.message);
}

// Each place is the start of the element at fault: a changed M4 is at 6:3, an extra element at
// 11:3, a missing gun at the root, 2:1. The root case has no XML declaration, so its root is at
// 1:1. A number out of range is printed from its parsed value, not as written: 1e9 appears as
// 1000000000 and 3e38 as 3e+38. The text is compared whole, so a changed limit or wording needs
// its case changed too.
INSTANTIATE_TEST_SUITE_P(
    Faults, GunsFileFault,
    ::testing::Values(
        Fault{"a gun missing", gunsFile("M4"),
              "2:1: the guns file has no <Gun> \"M4\"; the mission carries M1911, "
              "RPG, MP5, M4, Shotgun, Sniper, MK 11, Grenade"},
        Fault{"a gun of no mission", gunsFile("", "", gun("AK47", "Hitscan")),
              "11:3: <Gun> \"AK47\" is not a gun of the mission; they are M1911, RPG, MP5, M4, Shotgun, Sniper, "
              "MK 11, Grenade"},
        Fault{"a gun twice", gunsFile("", "", gun("M4", "Hitscan")), "11:3: <Gun> \"M4\" is listed twice"},
        Fault{"a misspelt attribute", gunsFile("M4", gun("M4", "Hitscan", {{"zooom", "2"}})),
              "6:3: <Gun> \"M4\" has no attribute zooom"},
        Fault{"a number that does not parse", gunsFile("M4", gun("M4", "Hitscan", {{"damage", "3O"}})),
              "6:3: <Gun> \"M4\" damage holds \"3O\", which is not a decimal number"},
        Fault{"a value not above 0", gunsFile("M4", gun("M4", "Hitscan", {{"fireRate", "0"}})),
              "6:3: <Gun> \"M4\" fireRate must be above 0, not 0"},
        Fault{"an empty clip", gunsFile("M4", gun("M4", "Hitscan", {{"clip", "0"}})),
              "6:3: <Gun> \"M4\" clip must be at least 1, not 0"},
        Fault{"a required value missing", gunsFile("M4", gun("M4", "Hitscan", {{"reserve", ""}})),
              "6:3: <Gun> \"M4\" needs reserve"},
        Fault{"an unknown kind", gunsFile("M4", gun("M4", "Laser")),
              "6:3: <Gun> \"M4\" kind \"Laser\" is unknown; it is one of Hitscan, Shotgun, Scoped, Launcher, Grenade"},
        Fault{"a scope without zoom", gunsFile("Sniper", gun("Sniper", "Scoped")),
              "8:3: <Gun> \"Sniper\" is Scoped and needs zoom levels"},
        Fault{"a zoom that shrinks", gunsFile("M4", gun("M4", "Hitscan", {{"zoom", "0.5"}})),
              "6:3: <Gun> \"M4\" zoom levels magnify from 1 to 100: not 0.5"},
        // Once accepted: 2147483647 pellets froze the first shotgun shot for about 20 minutes.
        Fault{"pellets without end", gunsFile("Shotgun", gun("Shotgun", "Shotgun", {{"pellets", "2147483647"}})),
              "7:3: <Gun> \"Shotgun\" pellets must be at most 64, not 2147483647"},
        Fault{"a clip without end", gunsFile("M4", gun("M4", "Hitscan", {{"clip", "1000001"}})),
              "6:3: <Gun> \"M4\" clip must be at most 1000, not 1000001"},
        Fault{"a reserve without end", gunsFile("M4", gun("M4", "Hitscan", {{"reserve", "2147483647"}})),
              "6:3: <Gun> \"M4\" reserve must be at most 10000, not 2147483647"},
        Fault{"a range without end", gunsFile("M4", gun("M4", "Hitscan", {{"range", "3e38"}})),
              "6:3: <Gun> \"M4\" range must be at most 5000, not 3e+38"},
        Fault{"a blast without end",
              gunsFile("RPG", gun("RPG", "Launcher", {{"speed", "40"}, {"blastRadius", "1e9"}, {"blastDamage", "200"}})),
              "4:3: <Gun> \"RPG\" blastRadius must be at most 100, not 1000000000"},
        Fault{"pellets on a rifle", gunsFile("M4", gun("M4", "Hitscan", {{"pellets", "3"}})),
              "6:3: <Gun> \"M4\" has pellets, but only a Shotgun fires pellets"},
        Fault{"a launcher without its blast", gunsFile("RPG", gun("RPG", "Launcher", {{"speed", "40"}})),
              "4:3: <Gun> \"RPG\" needs blastRadius"},
        Fault{"a blast on a rifle", gunsFile("M4", gun("M4", "Hitscan", {{"blastRadius", "3"}})),
              "6:3: <Gun> \"M4\" has blastRadius, but only a Launcher or a Grenade launches anything"},
        Fault{"another element", gunsFile("", "", "<Knife/>"), "11:3: <Guns> can't hold <Knife>: it holds <Gun>"},
        Fault{"another root", "<Weapons/>", "1:1: the guns file's root is <Weapons>, not <Guns>"}),
    [](const ::testing::TestParamInfo<Fault>& info) {
        std::string name;
        // GoogleTest allows only letters, digits and underscores here: "a gun twice" becomes
        // "a_gun_twice". The cast is needed because isalnum is undefined for a negative char.
        for (char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The content directory itself does not exist, so the read fails before there is any text to
// parse. That too must give an empty result and one error, not a crash or a silent default.
TEST_F(GunsFile, AMissingFileIsOneError) {
    eng::Application app{longshot::test::seededConfig()};
    app.addSystem<eng::Resources>("/nonexistent-longshot-content");
    EXPECT_FALSE(readGunSettings(app).has_value());
    EXPECT_EQ(loggedErrors().size(), 1u);
}

}  // namespace
