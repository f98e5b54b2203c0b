/*
 * Checks how GameDataReader turns the GameData and GunStore documents into seasons, series,
 * missions and guns, and what it does with odd or broken input. A test writes XML into its own
 * CustomData directory, then creates a catalogue, which reads the documents at once, so the
 * writing has to come first. Results are judged from the catalogue's public lists, its look-ups
 * and the lines in the log record. That record is shared by the whole process, so it is emptied
 * before each test and again wherever a test counts errors afresh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/Resources.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "game/state/GameDataReader.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using eng::LogLevel;
using eng::LogRecord;
using game::GameDataReader;

// Compares the level exactly, so asking for warnings does not bring errors along. The texts keep
// the order in which they were logged, which the season check below depends on.
std::vector<std::string> logged(LogLevel level) {
    std::vector<std::string> out;
    for (const auto& line : LogRecord::instance().lines())
        if (line.level == level) out.push_back(line.text);
    return out;
}

// Works on any list whose entries have a Name, so seasons, series, gun types and guns can all be
// compared as plain lists of strings. Such a comparison covers count, order and spelling in one
// go, and a failure prints both lists.
std::vector<std::string> namesOf(const auto& list) {
    std::vector<std::string> names;
    for (const auto& entry : list) names.push_back(entry.Name);
    return names;
}

// Two seasons; the first has two series, the second one. Lines matter: errors are checked by position.
const std::string kGameData = R"(<?xml version="1.0" encoding="utf-8"?>
<GameData>
  <Version>2</Version>
  <Seasons>
    <Glasgow>
      <Series>
        <Primary>
          <Levels>
            <Level>
              <number>1</number>
              <objective>Clear the docks.</objective>
              <reward_cash>250</reward_cash>
              <reward_gold>2</reward_gold>
              <xp>60</xp>
              <gun>MK 11</gun>
              <gun_type>Sniper</gun_type>
              <chief>1</chief>
              <commandor>0</commandor>
              <ranger>2</ranger>
              <soldier>4</soldier>
              <target>Chiefs</target>
              <time>400.5</time>
            </Level>
            <Level><number>2</number><reward_cash>300</reward_cash></Level>
          </Levels>
        </Primary>
        <Daily><Levels><Level><number>1</number></Level></Levels></Daily>
      </Series>
    </Glasgow>
    <Spring><Series><Sniper><Levels><Level><number>1</number></Level></Levels></Sniper></Series></Spring>
  </Seasons>
</GameData>
)";

const std::string kGunStore = R"(<GunStore>
  <GunTypes>
    <Sniper>
      <Gun><name>MK 11</name><price_value>1200</price_value><price_type>cash</price_type>
        <clip>40</clip><accuracy>80</accuracy><damage>70</damage><range>85</range></Gun>
    </Sniper>
    <Rifle>
      <Gun><name>MP5</name><price_value>500</price_value><price_type>cash</price_type></Gun>
      <Gun><name>Shotgun</name><price_value>80</price_value><price_type>gold</price_type></Gun>
    </Rifle>
  </GunTypes>
</GunStore>
)";

// A content directory of its own for each test, and a run of the game that reads it.
struct CatalogueTest : ::testing::Test {
    // Members are initialised from top to bottom, and root is made from dir, so dir has to stay
    // first. They are destroyed in reverse, so the application goes before the directory it reads
    // from.
    longshot::test::TempDir dir;
    std::filesystem::path root = dir.path();
    eng::Application app;

    // Runs before each test. CustomData has to exist because opening an output file does not
    // create its parent directory. The record is emptied last, so lines from earlier tests or from
    // this setup are not counted.
    void SetUp() override {
        eng::installLogRecord();
        std::filesystem::create_directories(root / "CustomData");
        app.addSystem<eng::Resources>(root);
        LogRecord::instance().clear();
    }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a catalogue can ask for it. Binary mode stops newline translation, which keeps the
    // stored text equal to the string and the error positions steady on every platform. Writing a
    // document again replaces it.
    void write(const std::string& document, const std::string& text) {
        std::ofstream(root / "CustomData" / (document + ".xml"), std::ios::binary) << text;
    }
    // Gives the full path, since errors about a document begin with it, followed by line and
    // column.
    std::string fileOf(const std::string& document) const {
        return (root / "CustomData" / (document + ".xml")).string();
    }
    // The documents are read while the component is being added, so the lists are filled when this
    // returns, without a frame. The object belongs to the application, and the reference is good
    // only as long as that object lives.
    GameDataReader& createCatalogue(const std::string& name = "GameDataReader") {
        return app.createObject(name).addComponent<GameDataReader>();
    }
    // A catalogue that has read only `text` as its mission document.
    GameDataReader& seasonsFrom(const std::string& text) {
        // No gun store is written here, so tests built on this helper check the log for errors and
        // not for warnings.
        write("GameData", text);
        return createCatalogue();
    }
    // Exactly one error was logged, and it holds every one of `parts`.
    void expectOneErrorWith(std::initializer_list<std::string> parts) {
        // The count covers everything since the record was last emptied, so clear it before
        // provoking a second error. The assertion also guards errors[0]; when it fails it leaves
        // this helper, not the calling test.
        auto errors = logged(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
        for (const auto& p : parts) EXPECT_NE(errors[0].find(p), std::string::npos) << errors[0] << " lacks " << p;
    }
};

// --- reading -------------------------------------------------------------------------------------------

TEST_F(CatalogueTest, ReadsSeasonsSeriesAndMissionsInDocumentOrder) {
    write("GameData", kGameData);
    write("GunStore", kGunStore);
    GameDataReader& catalogue = createCatalogue();

    // The catalogue keeps the raw text beside the parsed lists, unchanged to the last newline.
    EXPECT_EQ(catalogue.GameData, kGameData);
    EXPECT_EQ(catalogue.GunStoreData, kGunStore);
    // Assertions rather than expectations guard the lists that are indexed next, so a wrong count
    // ends the test instead of reading past the end.
    ASSERT_EQ(namesOf(catalogue.AllSeason), (std::vector<std::string>{"Glasgow", "Spring"}));
    const auto& glasgow = catalogue.AllSeason[0];
    ASSERT_EQ(namesOf(glasgow.listOfSeries), (std::vector<std::string>{"Primary", "Daily"}));
    EXPECT_EQ(namesOf(catalogue.AllSeason[1].listOfSeries), (std::vector<std::string>{"Sniper"}));

    const auto& primary = glasgow.listOfSeries[0].listOfLevels;
    ASSERT_EQ(primary.size(), 2u);
    // The first mission fills in every field with a value of its own kind, so an element stored in
    // the wrong field shows up. Chief, commandor, ranger and soldier are 1, 0, 2 and 4 for the
    // same reason.
    const GameDataReader::Levels& first = primary[0];
    EXPECT_EQ(first.levelNo, 1);
    EXPECT_EQ(first.Objective, "Clear the docks.");
    EXPECT_EQ(first.CashReward, 250);
    EXPECT_EQ(first.GoldReward, 2);
    EXPECT_EQ(first.Xp, 60);
    EXPECT_EQ(first.Gun, "MK 11");
    EXPECT_EQ(first.GunType, "Sniper");
    EXPECT_EQ(first.Chiefs, 1);
    EXPECT_EQ(first.Commandors, 0);
    EXPECT_EQ(first.Rangers, 2);
    EXPECT_EQ(first.Soldiers, 4);
    EXPECT_EQ(first.MainTarget, "Chiefs");
    EXPECT_FLOAT_EQ(first.LevelTime, 400.5f);
    // Absent elements leave their defaults.
    EXPECT_EQ(primary[1].levelNo, 2);
    EXPECT_EQ(primary[1].CashReward, 300);
    EXPECT_EQ(primary[1].Xp, 0);
    EXPECT_FLOAT_EQ(primary[1].LevelTime, 0.f);
    EXPECT_EQ(primary[1].Objective, "");

    ASSERT_EQ(namesOf(catalogue.AllGuns), (std::vector<std::string>{"Sniper", "Rifle"}));
    ASSERT_EQ(namesOf(catalogue.AllGuns[1].listOfGuns), (std::vector<std::string>{"MP5", "Shotgun"}));
    // The length of the Sniper list has not been checked, so at() is used: an empty list throws
    // and fails the test.
    const GameDataReader::MyGuns& mk11 = catalogue.AllGuns[0].listOfGuns.at(0);
    EXPECT_EQ(mk11.Name, "MK 11");
    EXPECT_EQ(mk11.Price, 1200);
    EXPECT_EQ(mk11.PriceType, "cash");
    EXPECT_EQ(mk11.Clip, 40);
    EXPECT_EQ(mk11.Accuracy, 80);
    EXPECT_EQ(mk11.Damage, 70);
    EXPECT_EQ(mk11.Range, 85);
    EXPECT_EQ(catalogue.AllGuns[1].listOfGuns[1].PriceType, "gold");

    // Each season's name is logged as it is added; nothing is wrong.
    auto messages = logged(LogLevel::Message);
    // The search for Spring starts where Glasgow was found, so it succeeds only if Spring was
    // logged later. This checks the order as well as the presence of both names.
    auto glasgowAt = std::find(messages.begin(), messages.end(), "Glasgow");
    EXPECT_NE(glasgowAt, messages.end());
    EXPECT_NE(std::find(glasgowAt, messages.end(), "Spring"), messages.end());
    EXPECT_TRUE(logged(LogLevel::Error).empty());
    EXPECT_TRUE(logged(LogLevel::Warning).empty());
}

// Element names are case-sensitive and a repeated element overwrites the one before it. Here
// number goes 3, then 4, while Number with 9 is ignored, so the mission is found as 4 and not as
// 3.
TEST_F(CatalogueTest, MissionElementsAreMatchedExactlyAndTheLastRepeatWins) {
    GameDataReader& catalogue = seasonsFrom(R"(<GameData><Seasons><Glasgow><Series><Primary><Levels>
      <Level>
        <number>3</number><Number>9</Number><number>4</number>
        <objective>  Two  spaces  </objective>
        <XP>500</XP><bonus>12x</bonus>
        <time> 1e2 </time>
        <target>Rangers</target><target>Soldiers</target>
      </Level>
    </Levels></Primary></Series></Glasgow></Seasons></GameData>)");
    const GameDataReader::Levels* level = catalogue.findLevel("Glasgow", "Primary", 4);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Objective, "  Two  spaces  ");  // texts as they stand
    EXPECT_EQ(level->Xp, 0);                         // "XP" is not "xp"; unknown "bonus" is not read at all
    // Spaces around a number are accepted, and so is exponent form: " 1e2 " reads as 100. Text
    // fields, by contrast, keep their spaces.
    EXPECT_FLOAT_EQ(level->LevelTime, 100.f);
    EXPECT_EQ(level->MainTarget, "Soldiers");
    EXPECT_EQ(catalogue.findLevel("Glasgow", "Primary", 3), nullptr);
    EXPECT_TRUE(logged(LogLevel::Error).empty());
}

// The reader goes down through the last child at each of these steps. Glasgow has About and then
// Series, so mission 7 under About is passed over; Support has Notes and then Levels, so mission 8
// is passed over too. Comments between entries do not become entries.
TEST_F(CatalogueTest, OnlyTheLastChildOfASeasonAndOfASeriesHoldsItsEntries) {
    GameDataReader& catalogue = seasonsFrom(R"(<GameData><Seasons>
      <Glasgow>
        <About><Primary><Levels><Level><number>7</number></Level></Levels></Primary></About>
        <Series>
          <Support>
            <Notes><Level><number>8</number></Level></Notes>
            <Levels><!-- contracts --><Level><number>1</number></Level><Level><number>2</number></Level></Levels>
          </Support>
        </Series>
      </Glasgow>
      <!-- a season may be empty -->
      <Snow/>
    </Seasons></GameData>)");
    ASSERT_EQ(namesOf(catalogue.AllSeason), (std::vector<std::string>{"Glasgow", "Snow"}));
    ASSERT_EQ(namesOf(catalogue.AllSeason[0].listOfSeries), (std::vector<std::string>{"Support"}));
    const auto& levels = catalogue.AllSeason[0].listOfSeries[0].listOfLevels;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].levelNo, 1);
    EXPECT_EQ(levels[1].levelNo, 2);
    // Snow has no children at all, and still counts as a season, with no series in it.
    EXPECT_TRUE(catalogue.AllSeason[1].listOfSeries.empty());
}

// The gun list has no inner container, unlike the missions with their Levels element. In Rifle
// each Gun is one entry, and the comment between them is not. In Sniper the single List element
// becomes one entry, and its two guns are lost.
TEST_F(CatalogueTest, GunsSitDirectlyInTheirTypeElement) {
    write("GunStore", R"(<GunStore><GunTypes>
      <Rifle><Gun><name>MP5</name></Gun><!-- more to come --><Gun><name>M4</name></Gun></Rifle>
      <Sniper><List><Gun><name>MK 11</name></Gun><Gun><name>Sniper</name></Gun></List></Sniper>
    </GunTypes></GunStore>)");
    GameDataReader& catalogue = createCatalogue();
    ASSERT_EQ(namesOf(catalogue.AllGuns), (std::vector<std::string>{"Rifle", "Sniper"}));
    EXPECT_EQ(namesOf(catalogue.AllGuns[0].listOfGuns), (std::vector<std::string>{"MP5", "M4"}));
    // An extra container is taken for one gun, with no recognised fields.
    ASSERT_EQ(catalogue.AllGuns[1].listOfGuns.size(), 1u);
    // The fields are looked for directly under List, where there are only Gun elements, so name
    // and price keep their defaults.
    EXPECT_EQ(catalogue.AllGuns[1].listOfGuns[0].Name, "");
    EXPECT_EQ(catalogue.AllGuns[1].listOfGuns[0].Price, 0);
}

// Both lists start with two entries and end with one, which shows that a new reading empties the
// list first instead of adding to it. Each call touches its own list.
TEST_F(CatalogueTest, ReadingAgainReplacesTheLists) {
    write("GameData", kGameData);
    write("GunStore", kGunStore);
    GameDataReader& catalogue = createCatalogue();
    catalogue.ReadingSeason("<GameData><Seasons><Autumn/></Seasons></GameData>");
    catalogue.ReadingGunStore("<GunStore><GunTypes><Pistol/></GunTypes></GunStore>");
    EXPECT_EQ(namesOf(catalogue.AllSeason), (std::vector<std::string>{"Autumn"}));
    EXPECT_EQ(namesOf(catalogue.AllGuns), (std::vector<std::string>{"Pistol"}));
}

// --- look-ups ------------------------------------------------------------------------------------------

TEST_F(CatalogueTest, LooksThingsUpByNameAndNumber) {
    write("GameData", kGameData);
    write("GunStore", kGunStore);
    GameDataReader& catalogue = createCatalogue();

    const auto* glasgow = catalogue.findSeason("Glasgow");
    // Addresses are compared, not contents: a look-up returns a pointer into the catalogue's own
    // lists, not to a copy. Such a pointer must not be kept across another reading, because that
    // replaces the lists.
    ASSERT_EQ(glasgow, &catalogue.AllSeason[0]);
    EXPECT_EQ(glasgow->findSeries("Daily"), &glasgow->listOfSeries[1]);
    EXPECT_EQ(catalogue.findLevel("Glasgow", "Primary", 2), &glasgow->listOfSeries[0].listOfLevels[1]);
    EXPECT_EQ(catalogue.findGunType("Rifle"), &catalogue.AllGuns[1]);
    EXPECT_EQ(catalogue.findGun("Rifle", "Shotgun"), &catalogue.AllGuns[1].listOfGuns[1]);

    // Names are exact; a miss at any depth is null.
    EXPECT_EQ(catalogue.findSeason("glasgow"), nullptr);
    // The misses go one step at a time: a number not in the series, a series that exists under
    // Spring but not under Glasgow, and a season that is absent. The guns follow the same pattern,
    // as MP5 is a Rifle and there is no Pistol type.
    EXPECT_EQ(catalogue.findLevel("Glasgow", "Primary", 3), nullptr);
    EXPECT_EQ(catalogue.findLevel("Glasgow", "Sniper", 1), nullptr);
    EXPECT_EQ(catalogue.findLevel("Snow", "Sniper", 1), nullptr);
    EXPECT_EQ(catalogue.findGun("Sniper", "MP5"), nullptr);
    EXPECT_EQ(catalogue.findGun("Pistol", "MP5"), nullptr);
    // A miss by name is an ordinary answer and logs no error, unlike a position outside the list.
    EXPECT_TRUE(logged(LogLevel::Error).empty());
}

// Positions count from zero and have nothing to do with the mission's own number, so position 1 in
// Primary is mission 2. The valid range is 0 to size minus 1, and anything outside it gives null
// and one error naming the list.
TEST_F(CatalogueTest, PositionLookUpsAnswerNullOutsideTheList) {
    GameDataReader& catalogue = seasonsFrom(kGameData);
    const auto& glasgow = catalogue.AllSeason.at(0);
    EXPECT_EQ(glasgow.getSeriesWithID(0), &glasgow.listOfSeries[0]);
    EXPECT_EQ(glasgow.getSeriesWithID(1), &glasgow.listOfSeries[1]);
    const auto& primary = glasgow.listOfSeries[0];
    EXPECT_EQ(primary.getLevelsWithId(1), &primary.listOfLevels[1]);
    EXPECT_TRUE(logged(LogLevel::Error).empty());

    // With two series, 2 is the first position past the end, the value an off-by-one check would
    // let through.
    EXPECT_EQ(glasgow.getSeriesWithID(2), nullptr);
    expectOneErrorWith({"Season Glasgow", "position 2", "it has 2"});
    // Without this the next check would find two errors and fail.
    LogRecord::instance().clear();
    EXPECT_EQ(primary.getLevelsWithId(-1), nullptr);
    expectOneErrorWith({"Series Primary", "position -1"});
}

// --- one catalogue per run -------------------------------------------------------------------------------

TEST_F(CatalogueTest, TheFirstCatalogueOfTheRunKeepsTheRoleAcrossScenes) {
    write("GameData", kGameData);
    write("GunStore", kGunStore);
    app.registerScene("Main", 1, [](eng::Application& a) {
        a.createObject("GameDataReader").addComponent<GameDataReader>();
    });
    // This scene makes no catalogue, so one found after loading it must have survived the change
    // of scene.
    app.registerScene("GamePlay", 2, [](eng::Application&) {});
    app.loadScene("Main");
    app.frame();

    eng::Ref<GameDataReader> first = app.findObjectOfType<GameDataReader>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(GameDataReader::isLoaded(app));
    // The persistent slot is what carries the object through the scene changes further down.
    EXPECT_EQ(first->gameObject().slot(), eng::Slot::Persistent);

    // A second copy in the same scene reads the documents too, then removes its own object.
    eng::Ref<GameDataReader> second = &createCatalogue("Another");
    // The second catalogue is about to be destroyed, so its object is watched through a Ref, which
    // turns false once the object is gone. The Ref has to be taken before the frame that removes
    // it.
    eng::Ref<eng::GameObject> secondObject = &second->gameObject();
    EXPECT_EQ(second->AllSeason.size(), 2u);
    EXPECT_EQ(second->AllGuns.size(), 2u);
    app.frame();
    EXPECT_FALSE(secondObject);
    EXPECT_TRUE(first);

    // Through a mission and back to the menu, whose scene makes a catalogue again: still one, the first.
    app.loadScene("GamePlay");
    app.frame();
    EXPECT_EQ(app.findObjectOfType<GameDataReader>(), first.get());
    app.loadScene("Main");
    // Two frames: after one the scene's new object exists, as at the start of the test, and a
    // duplicate gets a further frame to remove itself before the count.
    app.frame();
    app.frame();
    // Comparing with a list of one pointer checks both that a single catalogue is left and that it
    // is the first.
    EXPECT_EQ(app.findObjectsOfType<GameDataReader>(), std::vector<GameDataReader*>{first.get()});
    EXPECT_EQ(first->AllSeason.size(), 2u);

    // The role belongs to an application, not to the process, so another run starts without a
    // catalogue while this one still has its own.
    eng::Application freshRun;
    EXPECT_FALSE(GameDataReader::isLoaded(freshRun));
}

// --- faults ----------------------------------------------------------------------------------------------

TEST_F(CatalogueTest, AMissingDocumentIsSkipped) {
    write("GunStore", kGunStore);
    GameDataReader& catalogue = createCatalogue();
    // A missing document leaves nullopt, which can be told apart from an empty text. It costs one
    // warning, not an error, and the gun store is read all the same.
    EXPECT_EQ(catalogue.GameData, std::nullopt);
    EXPECT_TRUE(catalogue.AllSeason.empty());
    EXPECT_EQ(catalogue.AllGuns.size(), 2u);
    EXPECT_TRUE(logged(LogLevel::Error).empty());
    auto warnings = logged(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning names the resource as it was asked for, without root directory or extension, so
    // fileOf would not match here.
    EXPECT_NE(warnings[0].find("CustomData/GameData"), std::string::npos) << warnings[0];
}

// This application has no Resources system, so there is nothing to read from. The catalogue still
// takes the role, and both texts stay unset with empty lists.
TEST_F(CatalogueTest, ARunWithoutContentStillGetsAnEmptyCatalogue) {
    eng::Application bare;
    auto& catalogue = bare.createObject("GameDataReader").addComponent<GameDataReader>();
    EXPECT_EQ(catalogue.GameData, std::nullopt);
    EXPECT_EQ(catalogue.GunStoreData, std::nullopt);
    EXPECT_TRUE(catalogue.AllSeason.empty());
    EXPECT_TRUE(catalogue.AllGuns.empty());
    EXPECT_TRUE(GameDataReader::isLoaded(bare));
}

TEST_F(CatalogueTest, ACommentAfterTheRootBreaksOnlyThatDocument) {
    write("GameData", kGameData + "<!-- end -->\n");
    write("GunStore", kGunStore);
    GameDataReader& catalogue = createCatalogue();
    EXPECT_TRUE(catalogue.AllSeason.empty());
    EXPECT_EQ(catalogue.AllGuns.size(), 2u);
    expectOneErrorWith({fileOf("GameData") + ":33:1", "comment"});
}

// Seasons are taken from the last element under the root, whatever it is called. Credits comes
// after Seasons, so its child Team becomes the one season and Glasgow is not read.
TEST_F(CatalogueTest, AnElementAfterTheContainerIsTakenForIt) {
    GameDataReader& catalogue = seasonsFrom(R"(<GameData>
      <Seasons><Glasgow><Series><Primary><Levels><Level/></Levels></Primary></Series></Glasgow></Seasons>
      <Credits><Team/></Credits>
    </GameData>)");
    ASSERT_EQ(namesOf(catalogue.AllSeason), (std::vector<std::string>{"Team"}));
    EXPECT_TRUE(catalogue.AllSeason[0].listOfSeries.empty());
}

// Text that is not well-formed is rejected before the list is touched, so the earlier seasons
// stay. This differs from a bad number, which is met halfway and leaves a partly filled list. The
// second argument is the name that the error shows for the text.
TEST_F(CatalogueTest, ADocumentThatIsNotXmlLeavesTheListAsItWas) {
    write("GameData", kGameData);
    GameDataReader& catalogue = createCatalogue();
    LogRecord::instance().clear();
    catalogue.ReadingSeason("<GameData><Seasons><Snow></Seasons></GameData>", "Broken.xml");
    EXPECT_EQ(namesOf(catalogue.AllSeason), (std::vector<std::string>{"Glasgow", "Spring"}));
    expectOneErrorWith({"Broken.xml:1:", "not well-formed"});
}

// A number that does not parse stops that document: whole records read before it stay, the broken record
// and everything after it are left out, and the other document is still read.
TEST_F(CatalogueTest, ABadNumberStopsTheDocumentAndKeepsWhatWasReadBeforeIt) {
    // In each case element is swapped for badText in the second mission; line and column are where
    // the replaced element starts, which is where the error must point.
    struct Case {
        std::string what, element, badText;
        int line, column;
    };
    // Positions in kGameData of the second mission, "<Level><number>2</number><reward_cash>300...".
    const std::vector<Case> cases = {
        {"whole number", "<reward_cash>300</reward_cash>", "<reward_cash>3OO</reward_cash>", 24, 38},
        {"decimal", "<reward_cash>300</reward_cash>", "<time>fast</time>", 24, 38},
        {"fraction for a count", "<number>2</number>", "<number>2.5</number>", 24, 20},
        // Once accepted: a reward this large overflowed the card's bonus, a time of 3e38 showed a
        // negative clock.
        {"reward past its range", "<reward_cash>300</reward_cash>", "<reward_cash>1717986919</reward_cash>", 24, 38},
        {"time past its range", "<reward_cash>300</reward_cash>", "<time>3e38</time>", 24, 38},
        {"negative enemies", "<reward_cash>300</reward_cash>", "<soldier>-1</soldier>", 24, 38},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own application, so its catalogue is the first of its run and not a
        // duplicate of the one before. The directory is shared, and both documents are written
        // again each time.
        eng::Application run;
        run.addSystem<eng::Resources>(root);
        std::string text = kGameData;
        // The search for the element starts at the second mission, so an equal element added
        // earlier in the sample would not be changed by mistake.
        std::size_t secondLevel = text.find("<Level><number>2</number>");
        text.replace(text.find(c.element, secondLevel), c.element.size(), c.badText);
        write("GameData", text);
        write("GunStore", kGunStore);
        LogRecord::instance().clear();
        auto& catalogue = run.createObject("GameDataReader").addComponent<GameDataReader>();

        // Season and series are added before their missions are read, so Glasgow and Primary
        // remain, while Daily and Spring, which come after the fault, are missing.
        ASSERT_EQ(namesOf(catalogue.AllSeason), (std::vector<std::string>{"Glasgow"}));
        ASSERT_EQ(namesOf(catalogue.AllSeason[0].listOfSeries), (std::vector<std::string>{"Primary"}));
        const auto& levels = catalogue.AllSeason[0].listOfSeries[0].listOfLevels;
        // Mission 2 is dropped whole, even in the cases where its number had already been read
        // correctly.
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels[0].Objective, "Clear the docks.");
        EXPECT_EQ(catalogue.AllGuns.size(), 2u);
        // For example, the line has 12 spaces, <Level> takes columns 13 to 19, and <number> starts
        // at 20. <number>2</number> is 18 characters long, so the element after it starts at 38.
        expectOneErrorWith({fileOf("GameData") + ":" + std::to_string(c.line) + ":" + std::to_string(c.column)});
    }
}

TEST_F(CatalogueTest, ABadGunNumberKeepsTheGunsBeforeIt) {
    std::string text = kGunStore;
    // The 16 characters replaced include the "<" of the closing tag, so the match is the price 80
    // and not a longer number that begins with 80.
    text.replace(text.find("<price_value>80<"), 16, "<price_value>eighty<");
    write("GunStore", text);
    GameDataReader& catalogue = createCatalogue();
    ASSERT_EQ(namesOf(catalogue.AllGuns), (std::vector<std::string>{"Sniper", "Rifle"}));
    // Shotgun is the second rifle, so its bad price removes it and leaves MP5. The Sniper type was
    // complete before the fault and stays.
    EXPECT_EQ(namesOf(catalogue.AllGuns[1].listOfGuns), (std::vector<std::string>{"MP5"}));
    expectOneErrorWith({fileOf("GunStore") + ":9:", "<price_value>", "eighty"});
}

}  // namespace
