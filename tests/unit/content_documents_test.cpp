// The game's own content documents, read from content/CustomData as the game reads them, checked against
// the rules the menus and the mission rely on.

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/content/ContentDocument.hpp"
#include "engine/content/ContentNumbers.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "game/state/GameDataReader.hpp"

namespace {

using eng::LogLevel;
using eng::LogRecord;
using game::GameDataReader;
using Levels = GameDataReader::Levels;

// Every gun the mission scene carries; the store may only sell these.
const std::set<std::string> kMissionGuns = {"M1911", "MP5", "M4", "Shotgun", "Sniper", "RPG", "MK 11"};
// These words must match the ones countOfTarget knows. A word added here alone would be counted as
// 0 enemies there and fail the objective test.
const std::set<std::string> kTargets = {"Chiefs", "Commandors", "Rangers", "Soldiers"};
constexpr int kNewPlayerCash = 1500;
// The two starting amounts are the budgets for the first gun of each type, chosen by that gun's
// price type.
constexpr int kNewPlayerGold = 100;
constexpr float kMissionClock = 400;
// Compared with std::string::size, which counts bytes, so a character outside ASCII uses up more
// than one of the 150.
constexpr std::size_t kLongestObjective = 150;  // what the mission card shows without clipping

// One row for each series the content must have, with its exact number of missions. The first row
// has to stay Glasgow Primary, because the difficulty test takes it by position, and the counts
// add up to the 65 missions expected of the raw document.
struct SeriesRule {
    std::string season, series;
    std::size_t missions;
};
// Glasgow's counts are what the mission's progression cycles through (daily 1-5, support 1-10, primary 1-20).
const std::vector<SeriesRule> kSeries = {
    {"Glasgow", "Primary", 20}, {"Glasgow", "Daily", 5},  {"Glasgow", "Support", 10},
    {"Spring", "Sniper", 10},   {"Snow", "Sniper", 10},   {"Autumn", "Sniper", 10},
};

// Takes in everything that is not an ordinary message, in the order logged.
std::vector<std::string> errorsAndWarnings() {
    std::vector<std::string> out;
    for (const auto& line : LogRecord::instance().lines())
        if (line.level != LogLevel::Message) out.push_back(line.text);
    return out;
}

int enemies(const Levels& l) { return l.Chiefs + l.Commandors + l.Rangers + l.Soldiers; }

// Turns the target's name into the count that belongs to it. An unknown name gives 0, which the
// objective test reports as a target without enemies.
int countOfTarget(const Levels& l) {
    if (l.MainTarget == "Chiefs") return l.Chiefs;
    if (l.MainTarget == "Commandors") return l.Commandors;
    if (l.MainTarget == "Rangers") return l.Rangers;
    if (l.MainTarget == "Soldiers") return l.Soldiers;
    return 0;
}

// The index counts from zero and the label from one, so index 0 of Glasgow Primary reads "Glasgow
// Primary mission 1".
std::string label(const SeriesRule& r, std::size_t index) {
    return r.season + " " + r.series + " mission " + std::to_string(index + 1);
}

// The game's catalogue over the shipped content, read once for all tests.
struct ContentDocumentsTest : ::testing::Test {
    // Static, so that all tests share one reading of the content. The application owns the
    // catalogue, and the pointer beside it is valid only while the application exists.
    static inline std::unique_ptr<eng::Application> app;
    static inline GameDataReader* catalogue = nullptr;
    static inline std::vector<std::string> faults;  // errors and warnings while the catalogue read

    // Runs once, before the first test of the suite. The record is emptied before the catalogue is
    // created, because creating it reads the documents.
    static void SetUpTestSuite() {
        eng::installLogRecord();
        LogRecord::instance().clear();
        app = std::make_unique<eng::Application>();
        app->addSystem<eng::Resources>(LONGSHOT_CONTENT_DIR);
        catalogue = &app->createObject("GameDataReader").addComponent<GameDataReader>();
        // Copied at once, since the player level test empties the shared record and the tests may
        // run in any order.
        faults = errorsAndWarnings();
    }
    static void TearDownTestSuite() {
        // The pointer is cleared first, so it does not outlive the application that owns its
        // target.
        catalogue = nullptr;
        app.reset();
    }
    // Throws when the season or the series is absent, so the test fails with the missing name
    // instead of following a null pointer. The reference points into the shared catalogue.
    static const GameDataReader::Series& series(const SeriesRule& r) {
        const GameDataReader::Seasons* season = catalogue->findSeason(r.season);
        const GameDataReader::Series* found = season ? season->findSeries(r.series) : nullptr;
        if (!found) throw std::runtime_error(r.season + " " + r.series + " is missing");
        return *found;
    }
    // The raw elements of a document, for checks the reader's defaults would hide.
    static eng::ContentDocument open(const char* resource) {
        // The nodes handed out by the document are handles into it, so the caller has to keep the
        // returned document alive for as long as it uses them. A document that does not open ends
        // the test through the exception.
        auto doc = eng::openRecords(*app, resource);
        if (!doc) throw std::runtime_error(std::string(resource) + " does not open");
        return std::move(*doc);
    }
};

// Element children only: a comment in a document is a note, not a record.
std::vector<pugi::xml_node> elementsOf(const pugi::xml_node& node) {
    // Nodes other than elements, such as comments and text, are left out, so the sizes compared in
    // the tests count records and fields alone.
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element) out.push_back(child);
    return out;
}

// Each of `names` appears exactly once among the element children of `record`.
void expectEachOnce(const pugi::xml_node& record, const std::vector<std::string>& names, const std::string& where) {
    for (const auto& name : names) {
        // Both 0 and 2 fail here. The catalogue would hide either one, since a missing element
        // leaves the default and the last of several repeats wins.
        auto found = record.children(name.c_str());
        EXPECT_EQ(std::distance(found.begin(), found.end()), 1) << where << " needs one <" << name << ">";
    }
}

// --- missions --------------------------------------------------------------------------------------------

TEST_F(ContentDocumentsTest, TheCatalogueReadsWithoutAFault) {
    // Compared with an empty list, rather than asked whether it is empty, so that a failure prints
    // the faults themselves.
    EXPECT_EQ(faults, std::vector<std::string>{});
    ASSERT_TRUE(catalogue->GameData && catalogue->GunStoreData);
    std::vector<std::string> seasons;
    for (const auto& s : catalogue->AllSeason) seasons.push_back(s.Name);
    EXPECT_EQ(seasons, (std::vector<std::string>{"Glasgow", "Spring", "Snow", "Autumn"}));
    std::vector<std::string> glasgow;
    for (const auto& s : catalogue->findSeason("Glasgow")->listOfSeries) glasgow.push_back(s.Name);
    EXPECT_EQ(glasgow, (std::vector<std::string>{"Primary", "Daily", "Support"}));
    // The weather seasons have one series each, and the table above gives its name as Sniper.
    for (const char* weather : {"Spring", "Snow", "Autumn"})
        EXPECT_EQ(catalogue->findSeason(weather)->listOfSeries.size(), 1u) << weather;
}

// Each series must have exactly the number of missions in its row, and position i must hold
// mission i + 1. With that, looking up by position and by number agree: position 0 is mission 1,
// and there are no gaps or repeats.
TEST_F(ContentDocumentsTest, EverySeriesHasItsMissionsNumberedOneToNInOrder) {
    for (const auto& rule : kSeries) {
        const auto& levels = series(rule).listOfLevels;
        ASSERT_EQ(levels.size(), rule.missions) << rule.season << " " << rule.series;
        for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].levelNo, int(i + 1)) << label(rule, i);
    }
}

// Works on the raw elements, because in the catalogue a forgotten reward_gold looks the same as
// one written as 0.
TEST_F(ContentDocumentsTest, EveryMissionElementIsWrittenOnce) {
    auto doc = open("CustomData/GameData");
    const std::vector<std::string> fields = {"number", "objective", "reward_cash", "reward_gold", "xp",
                                             "gun",    "gun_type",  "chief",       "commandor",   "ranger",
                                             "soldier", "target",   "time"};
    std::size_t missions = 0;
    // Follows the same path as the reader, through the last child of the season and the last child
    // of the series, so it checks the missions the game really gets.
    for (pugi::xml_node season : elementsOf(doc.records()))
        for (pugi::xml_node seriesElement : elementsOf(season.last_child()))
            for (pugi::xml_node level : elementsOf(seriesElement.last_child())) {
                std::string where = doc.locate(level);
                expectEachOnce(level, fields, where);
                // Each of the 13 names was found once, so a total of 13 elements leaves no room
                // for another one, such as a misspelt name that the reader would pass over in
                // silence.
                EXPECT_EQ(elementsOf(level).size(), fields.size())
                    << where << " holds an element the game does not read";
                ++missions;
            }
    // 20 + 5 + 10 for Glasgow and 10 for each of the three weather seasons. Without this check,
    // loops that found no missions would pass.
    EXPECT_EQ(missions, 65u);
}

TEST_F(ContentDocumentsTest, EveryMissionHasAnObjectiveATargetAndTheMissionClock) {
    // Declared outside both loops, so an objective has to be unique across all series and not just
    // within its own. The insert further down reports false for a text already in the set.
    std::set<std::string> objectives;
    for (const auto& rule : kSeries) {
        const auto& levels = series(rule).listOfLevels;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const Levels& l = levels[i];
            SCOPED_TRACE(label(rule, i));
            EXPECT_FALSE(l.Objective.empty());
            EXPECT_LE(l.Objective.size(), kLongestObjective);
            EXPECT_TRUE(objectives.insert(l.Objective).second) << "objective used twice: " << l.Objective;
            EXPECT_TRUE(kTargets.count(l.MainTarget)) << l.MainTarget;
            // A mission with the target Chiefs and a chief count of 0 fails here, even if it has
            // plenty of soldiers.
            EXPECT_GT(countOfTarget(l), 0) << "the main target " << l.MainTarget << " has no enemies";
            EXPECT_FLOAT_EQ(l.LevelTime, kMissionClock);
            EXPECT_GT(l.CashReward, 0);
            EXPECT_GT(l.GoldReward, 0);
            EXPECT_GT(l.Xp, 0);
            // Each count is tested by itself, because a sum could hide a negative one: 5 soldiers
            // and -1 rangers still add up to 4.
            EXPECT_TRUE(l.Chiefs >= 0 && l.Commandors >= 0 && l.Rangers >= 0 && l.Soldiers >= 0);
        }
    }
}

// Each mission is compared with the one before it in the same series, starting from the second.
// Equal rewards are allowed, and nothing is compared between one series and another.
TEST_F(ContentDocumentsTest, RewardsNeverShrinkAlongASeries) {
    for (const auto& rule : kSeries) {
        const auto& levels = series(rule).listOfLevels;
        for (std::size_t i = 1; i < levels.size(); ++i) {
            SCOPED_TRACE(label(rule, i));
            EXPECT_GE(levels[i].CashReward, levels[i - 1].CashReward);
            EXPECT_GE(levels[i].GoldReward, levels[i - 1].GoldReward);
            EXPECT_GE(levels[i].Xp, levels[i - 1].Xp);
        }
    }
}

// The campaign grows harder: more enemies at every mission. (Each series' counts are its own levels',
// which the level tests hold them to.) Mission 2 is the one exception: its troop carrier drops two
// commandors, so it lists one enemy more than mission 3, whose gunship and rocket launcher come on top.
TEST_F(ContentDocumentsTest, PrimaryMissionsGrowHarder) {
    const auto& primary = series(kSeries[0]).listOfLevels;
    for (std::size_t i = 1; i < primary.size(); ++i) {
        // Skips just the step from mission 2 to 3. Mission 4 is still compared with mission 3.
        if (primary[i].levelNo == 3) continue;
        EXPECT_GT(enemies(primary[i]), enemies(primary[i - 1])) << label(kSeries[0], i);
    }
    // Closes the gap left by the skipped step. With 7, 6 and 7 enemies in missions 2, 3 and 4 the
    // loop would pass, yet mission 4 would be no harder than mission 2. Positions 3 and 1 are
    // missions 4 and 2.
    EXPECT_GT(enemies(primary[3]), enemies(primary[1])) << "mission 4 outnumbers mission 2";
}

// The gun has to be sold under the very type the mission names. MK 11 recommended as a Rifle would
// fail, although the store sells it as a Sniper.
TEST_F(ContentDocumentsTest, EveryRecommendedGunIsSoldUnderItsSlot) {
    for (const auto& rule : kSeries) {
        const auto& levels = series(rule).listOfLevels;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const Levels& l = levels[i];
            EXPECT_TRUE(l.GunType == "Sniper" || l.GunType == "Rifle") << label(rule, i) << ": " << l.GunType;
            EXPECT_NE(catalogue->findGun(l.GunType, l.Gun), nullptr)
                << label(rule, i) << " recommends " << l.Gun << ", which the store has no " << l.GunType << " of";
        }
    }
}

// --- guns ------------------------------------------------------------------------------------------------

TEST_F(ContentDocumentsTest, TheStoreOpensOnTheMp5AndSellsMissionGunsOnly) {
    std::vector<std::string> types;
    for (const auto& t : catalogue->AllGuns) types.push_back(t.Name);
    // The order counts as well as the names: Sniper is the first type and Rifle the second.
    EXPECT_EQ(types, (std::vector<std::string>{"Sniper", "Rifle"}));
    const auto* rifles = catalogue->findGunType("Rifle");
    ASSERT_NE(rifles, nullptr);
    ASSERT_FALSE(rifles->listOfGuns.empty());
    // The front of the list matters here, so adding a rifle above MP5 in the document breaks this,
    // even with MP5 still on sale.
    EXPECT_EQ(rifles->listOfGuns.front().Name, "MP5");
    for (const char* name : {"M4", "Shotgun", "M1911"}) EXPECT_NE(rifles->findGun(name), nullptr) << name;
    EXPECT_NE(catalogue->findGun("Sniper", "MK 11"), nullptr);

    // Shared by all types, so a gun listed once under Sniper and once under Rifle is also reported
    // as sold twice.
    std::set<std::string> names;
    for (const auto& type : catalogue->AllGuns)
        for (const auto& gun : type.listOfGuns) {
            EXPECT_TRUE(kMissionGuns.count(gun.Name)) << gun.Name << " is not a gun the missions carry";
            EXPECT_TRUE(names.insert(gun.Name).second) << gun.Name << " is sold twice";
        }
}

TEST_F(ContentDocumentsTest, EveryGunHasAPriceAndFourDistinctRatings) {
    // The raw elements are checked first, because a rating left out would read as 0 in the
    // catalogue and pass the range check below.
    auto doc = open("CustomData/GunStore");
    for (pugi::xml_node type : elementsOf(doc.records()))
        for (pugi::xml_node gun : elementsOf(type))
            expectEachOnce(gun, {"name", "price_value", "price_type", "clip", "accuracy", "damage", "range"},
                           doc.locate(gun));

    // The four ratings are compared as a whole. Guns rated 40, 80, 70, 85 and 40, 80, 70, 84 count
    // as different, and a failure needs all four to be equal.
    std::set<std::tuple<int, int, int, int>> profiles;
    for (const auto& type : catalogue->AllGuns)
        for (const auto& gun : type.listOfGuns) {
            SCOPED_TRACE(gun.Name);
            // A gun for nothing is not allowed, and neither is a negative price.
            EXPECT_GT(gun.Price, 0);
            EXPECT_TRUE(gun.PriceType == "cash" || gun.PriceType == "gold") << gun.PriceType;
            for (int rating : {gun.Clip, gun.Accuracy, gun.Damage, gun.Range}) {
                EXPECT_GE(rating, 0);
                EXPECT_LE(rating, 100);
            }
            EXPECT_TRUE(profiles.insert({gun.Clip, gun.Accuracy, gun.Damage, gun.Range}).second)
                << "rated exactly like another gun";
        }
}

TEST_F(ContentDocumentsTest, ANewPlayerCanAffordTheFirstGunOfEachType) {
    for (const auto& type : catalogue->AllGuns) {
        // Has to stop the test here, because front() on an empty list is undefined.
        ASSERT_FALSE(type.listOfGuns.empty()) << type.Name;
        const auto& first = type.listOfGuns.front();
        // A price of 1200 fits the 1500 cash of a new player, while 1200 in gold would be far over
        // the 100 available. A price type other than gold is measured against cash; the test above
        // limits the words to these two.
        int budget = first.PriceType == "gold" ? kNewPlayerGold : kNewPlayerCash;
        EXPECT_LE(first.Price, budget) << type.Name << ": " << first.Name;
    }
}

// --- player levels ---------------------------------------------------------------------------------------

TEST_F(ContentDocumentsTest, PlayerLevelsNeedMoreExperienceEachLevel) {
    // Emptied so that the last check sees only what this document causes. The faults from the
    // catalogue's reading were copied earlier and are not affected.
    LogRecord::instance().clear();
    auto doc = open("CustomData/PlayerLevels");
    int level = 0;
    // Starting from 0 means that even the first level must need more than 0 experience.
    int previousNeed = 0;
    for (pugi::xml_node entry : elementsOf(doc.records())) {
        ++level;
        std::string where = doc.locate(entry);
        // The element name carries the level too, so the third entry must be xp_3 and have 3 as
        // its player_level. An entry moved or left out shows up at the first name that does not
        // fit.
        EXPECT_EQ(std::string(entry.name()), "xp_" + std::to_string(level)) << where;
        expectEachOnce(entry, {"xp_need", "player_level"}, where);
        auto need = eng::parseContentInt(entry.child("xp_need"), doc, 0);
        auto number = eng::parseContentInt(entry.child("player_level"), doc, 0);
        // Either result may be empty when the number is refused, so this has to come before both
        // are dereferenced.
        ASSERT_TRUE(need && number) << where;
        EXPECT_EQ(*number, level) << where;
        // Strictly more than the level before, so two levels with the same need fail.
        EXPECT_GT(*need, previousNeed) << where;
        previousNeed = *need;
    }
    // The loop makes no demand on the number of entries, so a document with none would pass it.
    // This asks for 50 levels at the least, and more are allowed.
    EXPECT_GE(level, 50);
    EXPECT_TRUE(errorsAndWarnings().empty());
}

}  // namespace
