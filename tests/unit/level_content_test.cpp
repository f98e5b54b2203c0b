// The shipped levels (content/levels/): every file keeps the level contract, as `longshot level check`
// holds it (game/level/LevelContract.hpp): it reads without a fault, holds the catalogue's enemies, the
// player walks from the start to every firing position in turn, everyone stands on ground and reaches
// the points it runs to, every enemy ends up in the player's sight, helicopters fly clear of the
// buildings and the rocket launcher reaches each special helicopter. And the files are laid out as the
// mission scene looks for them, with the tutorial only on the first Glasgow Primary level; the desert's
// levels (content/levels/desert_*.xml) match the series documents.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/SeededApp.hpp"
#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "game/level/LevelReader.hpp"
#include "game/scenes/LevelCheck.hpp"
#include "game/state/GameDataReader.hpp"
#include "game/state/LevelFiles.hpp"
#include "game/state/SeriesLevels.hpp"
#include "level_test_support.hpp"
#include "tests/support/SuiteNavCache.hpp"

using namespace game;

namespace {

const std::filesystem::path kContentDir = LONGSHOT_CONTENT_DIR;
const std::filesystem::path kLevelsDir = kContentDir / "levels";

// Every level file of the content, as paths relative to levels/ ("level_01.xml", "GlasgowDaily/level_01.xml").
std::vector<std::string> shippedLevels() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kLevelsDir))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(std::filesystem::relative(entry.path(), kLevelsDir).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

// The desert scene's levels: "desert_rifle_01", ..., "desert_shotgun_01", ... (stems, in levels/ itself).
std::vector<std::string> desertLevels() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kLevelsDir)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == ".xml" && stem.starts_with("desert_")) names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each file is a mission's level or a desert level, and each series' levels are numbered from 1
// without gaps.
TEST(ShippedLevels, AreMissionsNumberedFromOneWithoutGapsInEachSeries) {
    std::map<std::string, std::vector<int>> numbersBySeries;
    for (const std::string& file : shippedLevels()) {
        if (file.starts_with("desert_")) continue;  // the desert's: EachSeriesLevelHasItsDesertLevel
        std::optional<MissionRef> mission = missionOfLevelFile(kLevelsDir / file);
        ASSERT_TRUE(mission.has_value()) << file << " is no mission's level file";
        EXPECT_EQ(levelResourcePath(levelNameFor(*mission)) + ".xml", "levels/" + file);
        numbersBySeries[mission->season + mission->series].push_back(mission->number);
    }
    ASSERT_GE(numbersBySeries["GlasgowPrimary"].size(), 3u);
    for (auto& [series, numbers] : numbersBySeries)
        for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], int(i) + 1) << series;
}

// Every level of each series document has its desert level, and no desert level is left over.
TEST(ShippedLevels, EachSeriesLevelHasItsDesertLevel) {
    eng::installLogRecord();
    eng::Application app;
    app.addSystem<eng::Resources>(LONGSHOT_CONTENT_DIR);
    auto& catalogue = app.createObject("GameDataReader").addComponent<GameDataReader>();
    std::vector<std::string> expected;
    for (const SeriesKeys* series : {&kRifleSeriesKeys, &kShotgunSeriesKeys}) {
        std::optional<SeriesLevels> levels = openSeriesLevels(app, *series);
        ASSERT_TRUE(levels.has_value()) << series->document;
        EXPECT_GE(levels->count(), 5) << series->document;
        for (int i = 0; i < levels->count(); ++i) {
            EXPECT_EQ(levels->level_number[size_t(i)], i + 1) << series->document;
            const std::string& gun = levels->level_gun_type[size_t(i)];
            EXPECT_TRUE(std::any_of(catalogue.AllGuns.begin(), catalogue.AllGuns.end(),
                                    [&](const auto& type) { return type.findGun(gun) != nullptr; }))
                << series->document << " level " << i + 1 << " requires \"" << gun << "\", not a gun of the store";
            expected.push_back(desertLevelNameFor(series->name, i));
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(desertLevels(), expected);
}

// Every mission of the catalogue plays a level of its own (none borrows Glasgow Primary's), and no
// series has more levels than missions; the counts each file must hold are the contract's.
TEST(ShippedLevels, EveryCatalogueMissionHasItsOwnLevel) {
    eng::installLogRecord();
    eng::Application app;
    app.addSystem<eng::Resources>(LONGSHOT_CONTENT_DIR);
    auto& catalogue = app.createObject("GameDataReader").addComponent<GameDataReader>();
    std::map<std::string, int> missionsBySeries;
    int missions = 0;
    for (const GameDataReader::Seasons& season : catalogue.AllSeason)
        for (const GameDataReader::Series& series : season.listOfSeries)
            for (const GameDataReader::Levels& level : series.listOfLevels) {
                const MissionRef mission{season.Name, series.Name, level.levelNo};
                EXPECT_TRUE(std::filesystem::exists(kContentDir / (levelResourcePath(levelNameFor(mission)) + ".xml")))
                    << season.Name << " " << series.Name << " " << level.levelNo << " has no level of its own";
                EXPECT_FALSE(missionLevelFor(app, mission).borrowed) << season.Name << series.Name << level.levelNo;
                missionsBySeries[season.Name + series.Name] =
                    std::max(missionsBySeries[season.Name + series.Name], level.levelNo);
                ++missions;
            }
    EXPECT_GE(missions, 65);
    for (const std::string& file : shippedLevels()) {
        std::optional<MissionRef> mission = missionOfLevelFile(kLevelsDir / file);
        if (!mission) continue;  // the desert's
        EXPECT_LE(mission->number, missionsBySeries[mission->season + mission->series]) << file << " is no mission's";
    }
}

// At the hand-made places of Glasgow Primary 1 to 3 the Daily and Support missions are fights of their
// own: no firing position and no rifleman of theirs stands where one of Primary's of that place does.
TEST(ShippedLevels, DailyAndSupportAtTheHandMadePlacesFightFromTheirOwnPositions) {
    eng::installLogRecord();
    auto positions = [](const LevelData& level) {
        std::vector<eng::Vec3> firing, riflemen;
        for (const StepData& step : level.steps) {
            firing.push_back(step.firingPosition.position);
            for (const RiflemanData& r : step.riflemen) riflemen.push_back(r.placement.position);
        }
        return std::pair{firing, riflemen};
    };
    auto nearest = [](const std::vector<eng::Vec3>& mine, const std::vector<eng::Vec3>& theirs) {
        float closest = 1e9f;
        for (const eng::Vec3& a : mine)
            for (const eng::Vec3& b : theirs) closest = std::min(closest, glm::length(a - b));
        return closest;
    };
    for (int n = 1; n <= 3; ++n) {
        std::optional<LevelData> primary = readLevelFile(kLevelsDir / ("level_0" + std::to_string(n) + ".xml"));
        ASSERT_TRUE(primary.has_value());
        const auto [primaryFiring, primaryRiflemen] = positions(*primary);
        for (const char* series : {"GlasgowDaily", "GlasgowSupport"}) {
            SCOPED_TRACE(std::string(series) + " " + std::to_string(n));
            std::optional<LevelData> own =
                readLevelFile(kLevelsDir / series / ("level_0" + std::to_string(n) + ".xml"));
            ASSERT_TRUE(own.has_value());
            const auto [firing, riflemen] = positions(*own);
            EXPECT_GT(nearest(firing, primaryFiring), 1.f) << "a firing position of Primary's";
            EXPECT_GT(nearest(riflemen, primaryRiflemen), 0.5f) << "a rifleman on a spot of Primary's";
        }
    }
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, KeepsTheLevelContract) {
    const std::vector<std::string> problems =
        checkLevelFile(kContentDir, kLevelsDir / GetParam(), longshot::test::suiteNavCache());
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// The tutorial's pop-ups belong to the first Glasgow Primary mission alone: the first mission of every
// other series plays as any level.
TEST_P(ShippedLevel, IsTheTutorialOnlyWhenItIsGlasgowPrimaryOne) {
    eng::installLogRecord();
    std::optional<LevelData> level = readLevelFile(kLevelsDir / GetParam());
    ASSERT_TRUE(level.has_value()) << ::testing::PrintToString(leveltest::loggedErrors());
    EXPECT_FALSE(level->LevelName.empty());
    const bool first = missionOfLevelFile(kLevelsDir / GetParam()) == MissionRef{"Glasgow", "Primary", 1};
    EXPECT_EQ(level->tutorial, first);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The tutorial shows its hints on arrival at the firing positions of steps 1 to 5; step 3's hint asks
// for a grenade on the enemy car.
TEST(ShippedLevels, TheTutorialLevelCarriesTheTutorialSteps) {
    eng::installLogRecord();
    eng::Application app{longshot::test::seededConfig()};
    app.addSystem<eng::Resources>(LONGSHOT_CONTENT_DIR);
    auto level = readLevel(app, levelNameFor(0));
    ASSERT_TRUE(level.has_value());
    EXPECT_TRUE(level->tutorial);
    ASSERT_GE(level->steps.size(), 6u);
    EXPECT_EQ(level->steps[3].cars.size(), 1u);
    EXPECT_TRUE(level->steps[3].cars[0].moveOnPath);
}

}  // namespace
