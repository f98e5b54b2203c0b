/*
 * Tests the path from a content file to a usable number: resource paths, XML reading, the choice
 * of the records element, number parsing and the errors reported on the way. Text goes through
 * openRecordsFromText, or through openRecords when a Resources system reads it from disk, and the
 * number parsers then work on nodes of the returned document. Failures are checked through one
 * shared log, which the fixture empties before a test and which must be emptied again before each
 * further error check. The recurring rule is that opening a document or reading an element's
 * number either succeeds quietly or gives an empty result and one logged error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentDocument.hpp"
#include "engine/content/ContentNumbers.hpp"
#include "engine/content/Resources.hpp"
#include "engine/content/TextPosition.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/TempDir.hpp"

namespace {

using eng::ContentDocument;
using eng::LogLevel;
using eng::LogRecord;
using eng::TextPosition;

// Copies the texts of error records only, so lines of other levels neither fail nor satisfy a
// check. The result covers whatever was logged since the last clear().
std::vector<std::string> errorsLogged() {
    std::vector<std::string> out;
    for (const auto& line : LogRecord::instance().lines())
        if (line.level == LogLevel::Error) out.push_back(line.text);
    return out;
}

// The log outlives a single test, so without the clear in SetUp an error from one test would be
// counted in the next.
struct ContentTest : ::testing::Test {
    void SetUp() override {
        eng::installLogRecord();
        LogRecord::instance().clear();
    }
    // Exactly one error was logged, and it holds every one of `parts`.
    void expectOneErrorWith(std::initializer_list<std::string> parts) {
        auto errors = errorsLogged();
        // A failed ASSERT leaves only this helper, not the calling test. It has to come before the
        // loop, because errors[0] does not exist when nothing was logged.
        ASSERT_EQ(errors.size(), 1u);
        for (const auto& p : parts) EXPECT_NE(errors[0].find(p), std::string::npos) << errors[0] << " lacks " << p;
    }
};

// Text nodes would appear here with an empty name, so an exact comparison of the list also shows
// that no text stands between the elements.
std::vector<std::string> childNames(const pugi::xml_node& node) {
    std::vector<std::string> names;
    for (pugi::xml_node c : node.children()) names.emplace_back(c.name());
    return names;
}

// --- line and column ---------------------------------------------------------------------------------

TEST(TextPositionTest, CountsLinesAndCharacters) {
    struct Case {
        std::string text;
        std::size_t offset;
        TextPosition expected;
    };
    const std::vector<Case> cases = {
        {"<Root/>", 0, {1, 1}},
        {"<Root/>", 3, {1, 4}},
        {"ab\ncd", 3, {2, 1}},
        {"ab\ncd", 4, {2, 2}},
        {"ab\r\ncd", 4, {2, 1}},      // CRLF is one line break
        {"ab\r\ncd", 2, {1, 3}},      // at the CR: still the first line
        {"ab\rcd", 4, {2, 2}},        // a lone CR ends a line too
        {"\xc3\xa9t\xc3\xa9<", 5, {1, 4}},  // "été<": a UTF-8 sequence is one column
        {"a\nb", 99, {2, 2}},         // past the end: the end
        {"", 0, {1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::textPosition(c.text, c.offset), c.expected) << "offset " << c.offset << " of " << c.text;
}

// --- the reading rule ----------------------------------------------------------------------------------

TEST_F(ContentTest, RecordsAreTheRootsLastChild) {
    auto doc = eng::openRecordsFromText("Sample", R"(<?xml version="1.0" encoding="utf-8"?>
<GameData>
  <Version>3</Version>
  <Seasons>
    <Season name="Glasgow"/>
    <Season name="Spring"/>
    <Bonus/>
  </Seasons>
</GameData>
)");
    ASSERT_TRUE(doc);
    EXPECT_STREQ(doc->root().name(), "GameData");
    // Version is passed over: the container is picked by its position, not by its name.
    EXPECT_STREQ(doc->records().name(), "Seasons");
    EXPECT_EQ(childNames(doc->records()), (std::vector<std::string>{"Season", "Season", "Bonus"}));
    EXPECT_TRUE(errorsLogged().empty());
}

// The price of choosing by position: Extra displaces Records and the document still opens, so a
// content file has to keep its container last.
TEST_F(ContentTest, AnElementAfterTheContainerIsTakenForTheContainer) {
    auto doc = eng::openRecordsFromText("Sample", "<Root><Records><A/><B/></Records><Extra><C/></Extra></Root>");
    ASSERT_TRUE(doc);
    EXPECT_STREQ(doc->records().name(), "Extra");
    EXPECT_EQ(childNames(doc->records()), (std::vector<std::string>{"C"}));
}

TEST_F(ContentTest, ANodeAfterTheRootBreaksTheRuleAndIsReported) {
    struct Case {
        const char* text;
        const char* where;
        const char* what;
    };
    const Case cases[] = {
        {"<Root>\n  <Records/>\n</Root>\n<!-- written by the level editor -->", "Sample:4:1", "comment"},
        {"<Root><Records/></Root>\n\n  <?editor version=\"2\"?>", "Sample:3:3", "processing instruction"},
    };
    for (const auto& c : cases) {
        LogRecord::instance().clear();
        EXPECT_FALSE(eng::openRecordsFromText("Sample", c.text)) << c.text;
        expectOneErrorWith({c.where, c.what});
    }
}

TEST_F(ContentTest, MalformedXmlIsOneErrorNamingTheDocumentLineAndColumn) {
    struct Case {
        std::string text;
        const char* where;
    };
    // The mismatched end tag is reported at the name inside it: column 3 of </Root> is the R. Two
    // cases list only the line and leave the column open. The last string needs its explicit
    // length, since the constructor without one would stop at the NUL: 16 bytes before it, the NUL
    // itself and 7 after it make 24.
    const std::vector<Case> cases = {
        {"<Root>\n  <Records>\n</Root>", "CustomData/Tasks:3:3"},  // mismatched end tag
        {"<Root>\n  <Records><A x=1/></Records>\n</Root>", "CustomData/Tasks:2:"},
        {"", "CustomData/Tasks:1:1"},                               // no root element at all
        {std::string("<Root><Records/>\0</Root>", 24), "CustomData/Tasks:1:"},  // a NUL does not end the text
    };
    for (const auto& c : cases) {
        LogRecord::instance().clear();
        EXPECT_FALSE(eng::openRecordsFromText("CustomData/Tasks", c.text)) << c.text;
        expectOneErrorWith({c.where, "not well-formed"});
    }
}

// 50,000 nested elements inside one number once overflowed the stack at every start.
TEST_F(ContentTest, NestingBeyondTheLimitIsRefusedWhereItGoesTooDeepAndNeverRecurses) {
    const auto nested = [](int depth) {
        std::string open, close;
        for (int i = 0; i < depth; ++i) {
            open += "<n>";
            close += "</n>";
        }
        return "<Root>\n<Levels><Cash>" + open + "5" + close + "</Cash></Levels></Root>";
    };
    EXPECT_FALSE(eng::openRecordsFromText("CustomData/GameData", nested(50'000)));
    expectOneErrorWith({"CustomData/GameData:2:", "deeper than 64"});

    // At the limit the document reads, and the number's text is gathered without recursion.
    LogRecord::instance().clear();
    // The four levels taken off are Root, Levels and Cash above the nested elements and the text
    // node inside the innermost one.
    auto doc = eng::openRecordsFromText("CustomData/GameData", nested(eng::ContentDocument::kMaxDepth - 4));
    ASSERT_TRUE(doc);
    EXPECT_EQ(eng::parseContentInt(doc->records().child("Cash"), *doc, 0), 5);
    EXPECT_TRUE(errorsLogged().empty());
}

// --- numbers -------------------------------------------------------------------------------------------

TEST(ContentNumbersTest, WholeNumbersArePlainIntegers) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    // The lowest value is written as a subtraction because 2147483648 does not fit in a 32-bit int
    // before the minus is applied. The +-5 case catches a parser that strips a plus and hands on
    // the rest, which would then read as -5.
    const Case cases[] = {
        {"42", 42},
        {"  -7\n", -7},
        {"+5", 5},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},   // past 32 bits
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12abc", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"+-5", std::nullopt},
        {"++5", std::nullopt},
        {"- 5", std::nullopt},
        {"+", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::parsePlainInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ContentNumbersTest, DecimalsTakeFractionsAndExponents) {
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    // The accepted values are exact in binary, so plain equality is enough. 1e99 is well formed
    // but far above the largest float, about 3.4e38, and has to be refused rather than become
    // infinity.
    const Case cases[] = {
        {"1.5", 1.5f}, {" -0.25 ", -0.25f}, {"+2e3", 2000.f}, {"7", 7.f}, {".5", 0.5f},
        {"abc", std::nullopt}, {"", std::nullopt}, {"1.5.2", std::nullopt}, {"1,5", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e99", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::parsePlainDecimal(c.text), c.expected) << '"' << c.text << '"';
}

TEST_F(ContentTest, ElementNumbersUseTheInnerTextAndKeepTheDefaultWhenAbsent) {
    auto doc = eng::openRecordsFromText("Sample", "<Root><Level><Cash> 250 </Cash><Gold>1<!-- x -->2</Gold>"
                                                  "<Rate><![CDATA[0.75]]></Rate></Level></Root>");
    ASSERT_TRUE(doc);
    pugi::xml_node level = doc->records();
    // The default of -1 differs from the numbers in the text, so falling back to it by mistake
    // would show.
    EXPECT_EQ(eng::parseContentInt(level.child("Cash"), *doc, -1), 250);
    EXPECT_EQ(eng::parseContentInt(level.child("Gold"), *doc, -1), 12);  // every text piece, joined
    EXPECT_EQ(eng::parseContentDecimal(level.child("Rate"), *doc, -1.f), 0.75f);
    // XP and Speed do not occur in this Level. An absent element is a normal case: it gives the
    // default and logs nothing.
    EXPECT_EQ(eng::parseContentInt(level.child("XP"), *doc, 30), 30);
    EXPECT_EQ(eng::parseContentDecimal(level.child("Speed"), *doc, 2.5f), 2.5f);
    EXPECT_TRUE(errorsLogged().empty());
}

TEST_F(ContentTest, ABadNumberIsOneErrorNamingTheElementAndWhereItIs) {
    auto doc = eng::openRecordsFromText("CustomData/PlayerLevels",
                                        "<Root>\n<Levels>\n  <Level>\n    <XP>12x</XP>\n"
                                        "    <Bonus>much</Bonus>\n  </Level>\n</Levels>\n</Root>");
    ASSERT_TRUE(doc);
    pugi::xml_node level = doc->records().child("Level");

    EXPECT_EQ(eng::parseContentInt(level.child("XP"), *doc, 0), std::nullopt);
    expectOneErrorWith({"CustomData/PlayerLevels:4:5", "<XP>", "12x"});

    LogRecord::instance().clear();
    EXPECT_EQ(eng::parseContentDecimal(level.child("Bonus"), *doc, 0.f), std::nullopt);
    expectOneErrorWith({"CustomData/PlayerLevels:5:5", "<Bonus>", "much"});
}

TEST_F(ContentTest, AWholeNumberOutsideItsRangeIsRefusedWithItsPlace) {
    auto doc = eng::openRecordsFromText("CustomData/Tasks", "<Root>\n<Task>\n  <reward_value>1717986919</reward_value>\n"
                                                            "  <task_target>-1</task_target><low>0</low><high>9</high>\n</Task>\n</Root>");
    ASSERT_TRUE(doc);
    pugi::xml_node task = doc->records();
    // The last three arguments are the default, the lowest and the highest value allowed.
    // 1717986919 fits in 32 bits, so it parses as an integer and only the range refuses it.
    EXPECT_EQ(eng::parseContentIntIn(task.child("reward_value"), *doc, 0, 0, 1'000'000), std::nullopt);
    expectOneErrorWith({"CustomData/Tasks:3:3", "<reward_value> holds 1717986919, outside 0 to 1000000"});
    LogRecord::instance().clear();
    EXPECT_EQ(eng::parseContentIntIn(task.child("task_target"), *doc, 0, 0, 9), std::nullopt);
    expectOneErrorWith({"CustomData/Tasks:4:3", "outside 0 to 9"});
    LogRecord::instance().clear();
    // The default 5 lies apart from both ends, so 0 and 9 can only have come from the text.
    EXPECT_EQ(eng::parseContentIntIn(task.child("low"), *doc, 5, 0, 9), 0) << "the ends are inside";
    EXPECT_EQ(eng::parseContentIntIn(task.child("high"), *doc, 5, 0, 9), 9);
    EXPECT_EQ(eng::parseContentIntIn(task.child("absent"), *doc, 5, 0, 9), 5);
    EXPECT_TRUE(errorsLogged().empty());
}

// --- resources -----------------------------------------------------------------------------------------

// A content directory of its own for each test, with a file just outside it.
struct ResourcesTest : ContentTest {
    // The order of these members matters: root is built from base, and destruction runs in
    // reverse, so app goes before the directory that its Resources system reads.
    longshot::test::TempDir base;
    std::filesystem::path root = base / "content";
    eng::Application app;

    void SetUp() override {
        // This override hides the base fixture's SetUp, which therefore has to be called by hand
        // to install and empty the log.
        ContentTest::SetUp();
        std::filesystem::create_directories(root / "CustomData");
        std::filesystem::create_directories(root / "levels");
        // A well-formed document just outside root. A path that escaped would load it, so the
        // refusal tests cannot pass merely because nothing was there.
        write(base / "secret.xml", "<Secret><Records/></Secret>");
        app.addSystem<eng::Resources>(root);
        // Drops whatever the setup itself logged, so that a test counts only its own errors.
        LogRecord::instance().clear();
    }
    // Replaces any earlier content. The stream is a temporary that closes at the end of the
    // statement, so the next read gets the full text; binary mode keeps line breaks as given,
    // which the expected positions rely on.
    static void write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(ResourcesTest, ResourcePathsNameXmlFilesUnderTheRootAndAreReadEveryTime) {
    ASSERT_EQ(eng::Resources::of(app), app.system<eng::Resources>());
    write(root / "CustomData" / "GameData.xml", "<GameData><Seasons><Season/></Seasons></GameData>");
    write(root / "levels" / "Glasgow_1.xml", "<Level><Steps/></Level>");

    EXPECT_EQ(eng::Resources::of(app)->loadText("CustomData/GameData"),
              "<GameData><Seasons><Season/></Seasons></GameData>");
    auto level = eng::openRecords(app, "levels/Glasgow_1");
    ASSERT_TRUE(level);
    EXPECT_STREQ(level->records().name(), "Steps");

    // No cache: a changed file is what the next read sees.
    write(root / "CustomData" / "GameData.xml", "<GameData><Guns/></GameData>");
    auto data = eng::openRecords(app, "CustomData/GameData");
    ASSERT_TRUE(data);
    EXPECT_STREQ(data->records().name(), "Guns");
    EXPECT_TRUE(errorsLogged().empty());
}

TEST_F(ResourcesTest, AMissingDocumentIsOneErrorNamingIt) {
    // loadText tells of a missing file only through its empty result. The error comes from
    // openRecords, whose caller needs the document.
    EXPECT_EQ(eng::Resources::of(app)->loadText("CustomData/Tasks"), std::nullopt);
    EXPECT_TRUE(errorsLogged().empty());  // a reader that skips missing documents stays quiet

    EXPECT_FALSE(eng::openRecords(app, "CustomData/Tasks"));
    expectOneErrorWith({"CustomData/Tasks", "missing", (root / "CustomData" / "Tasks.xml").string()});
}

TEST_F(ResourcesTest, ErrorsInAFileNameTheFile) {
    write(root / "CustomData" / "Inapp.xml", "<Inapp>\n<Packs>\n</Inapp>");
    EXPECT_FALSE(eng::openRecords(app, "CustomData/Inapp"));
    // For a document read from disk the place starts with the full file path, where text given
    // directly shows the name passed in.
    expectOneErrorWith({(root / "CustomData" / "Inapp.xml").string() + ":3:3"});
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheContentDirectoryAreRefusedUnread) {
    // The absolute path and both forms that climb to secret lead to the file written in SetUp. The
    // NUL entry needs its explicit length: 23 characters and the NUL make 24.
    const std::string refused[] = {
        (base / "secret").string(),  // absolute
        "/etc/passwd",
        "../secret",
        "CustomData/../../secret",
        "..",
        "CustomData\\GameData",
        std::string("CustomData/GameData.xml\0", 24),  // the system would stop at the NUL
    };
    // Gives the entries that spell GameData a real file to reach if the path check let them
    // through.
    write(root / "CustomData" / "GameData.xml", "<GameData><Seasons/></GameData>");
    for (const auto& path : refused) {
        LogRecord::instance().clear();
        // Unlike a missing file, a refused path is logged by loadText itself, so the log must be
        // emptied before openRecords is tried with the same path.
        EXPECT_EQ(eng::Resources::of(app)->loadText(path), std::nullopt) << path;
        expectOneErrorWith({"refused"});
        LogRecord::instance().clear();
        EXPECT_FALSE(eng::openRecords(app, path)) << path;
        expectOneErrorWith({"refused"});
    }
}

TEST_F(ContentTest, WithoutAContentDirectoryReadersGetAnError) {
    eng::Application bare;
    LogRecord::instance().clear();
    EXPECT_EQ(eng::Resources::of(bare), nullptr);
    // With no Resources system, of() gives null, and openRecords has to turn that into a logged
    // failure naming the document.
    EXPECT_FALSE(eng::openRecords(bare, "CustomData/GameData"));
    expectOneErrorWith({"CustomData/GameData"});
}

}  // namespace
