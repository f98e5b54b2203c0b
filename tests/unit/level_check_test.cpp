// `longshot level check` on broken levels: each fault of the table breaks a small sound level in one
// place, and the check reports it as one line naming the file and the line of the element at fault.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/scenes/LevelCheck.hpp"
#include "tests/support/TempDir.hpp"

namespace {

// Writes small level files into a temporary directory and runs the level check on them. One sound
// level is the base: it must pass without a word, so whatever the check reports on a changed copy
// comes from that one change. Each entry of the fault table names the text to swap, the line the
// report must point to and words it must contain. The content directory is set by the build and
// gives the check the game's own data.
const std::filesystem::path kContentDir = LONGSHOT_CONTENT_DIR;

// A yard with a shed: two steps (a soldier; a chief and a ranger) and a gunship circling south of it.
// Line numbers matter: the cases below name them.
constexpr std::string_view kSoundLevel = R"(<Level name="Check Yard">
  <Templates>
    <Rifleman kind="Soldiers" score="10" cashReward="5" StandingAnim="0.8"/>
    <Rifleman kind="Chiefs" score="10" cashReward="5" StandingAnim="0.8"/>
    <Rifleman kind="Rangers" score="10" cashReward="5" StandingAnim="0.8"/>
  </Templates>
  <Geometry>
    <Ground name="Yard" position="0 0 0" size="80 80"/>
    <Building name="Shed" position="-20 0 -20" size="6 4 6"/>
    <Cover name="Crate" position="15 0 0" size="2 1 2"/>
  </Geometry>
  <PlayerStart position="0 0 22" yaw="180"/>
  <Step>
    <FiringPosition position="0 0 18" yaw="180"/>
    <Rifleman name="Yard Soldier" kind="Soldiers" position="0 0 -10">
      <AlertPoint position="4 0 -10"/>
    </Rifleman>
  </Step>
  <Step>
    <FiringPosition name="Corner" position="10 0 18" yaw="180"/>
    <Rifleman name="Yard Chief" kind="Chiefs" position="10 0 -12"/>
    <Rifleman name="Yard Ranger" kind="Rangers" position="-5 0 -15"/>
  </Step>
  <Helicopter name="Gunship" position="0 30 -60" speed="10" heliTask="Fire" heliDestroyType="SpecialType" power="100"
              range="80" delayTime="5">
    <Waypoint position="0 25 -30"/>
    <Waypoint position="20 25 -30"/>
  </Helicopter>
</Level>
)";

// Empty replace text leaves the level as it is, for a fault that comes from where the file lies.
// Otherwise the text has to occur exactly once in the sound level, or the change would be missing
// or in doubt.
struct Fault {
    const char* label;
    std::string_view replace, with;  // the one change to the sound level
    int line;                        // where the check must point
    const char* message;             // what the line must say
    // The path below the temporary directory; entries that leave it out share this one.
    const char* fileName = "yard.xml";
};

// The shed is 4 high, so a point at (-20 4 -20) is on its roof and one at height 2 is inside it.
// The replacements keep the number of lines, so the line numbers stay those of the sound level.
// The line is that of the element that owns the fault: a bad alert point is reported on its
// soldier's line, 15, and a bad waypoint on the helicopter's, 24. For the far gunship a single
// swap spans both waypoints, because one left within reach would do.
std::vector<Fault> faults() {
    return {
        {"a misspelt attribute", R"(name="Yard Chief" kind)", R"(name="Yard Chief" knd)", 21, "has no attribute knd"},
        {"a firing position on a roof without a way up", R"(position="10 0 18")", R"(position="-20 4 -20")", 20,
         "the player can't walk from"},
        {"an enemy behind the shed", R"(position="-5 0 -15")", R"(position="-23 0 -26")", 22,
         "is out of sight from the firing position \"Corner\" (Shed is in the way)"},
        {"an alert point on the shed's roof", R"(position="4 0 -10")", R"(position="-20 4 -20")", 15,
         "can't walk from (0 0 -10) to its alert point (-20 4 -20)"},
        {"an enemy in the air", R"(position="10 0 -12")", R"(position="10 3 -12")", 21, "stands on nothing"},
        {"an enemy on a crate", R"(position="10 0 -12")", R"(position="15 1 0")", 21,
         "stands on Crate at height 1, not on ground"},
        {"a helicopter flying through the shed", R"(position="20 25 -30")", R"(position="-20 2 -20")", 24,
         "\"Gunship\" flies into the roof of Shed"},
        {"a gunship out of the rocket launcher's reach", "0 25 -30\"/>\n    <Waypoint position=\"20 25 -30",
         "0 25 -900\"/>\n    <Waypoint position=\"20 25 -900", 24, "out of the rocket launcher's reach"},
        {"a step's gunship out of the rocket launcher's reach", R"(position="-5 0 -15"/>)",
         R"(position="-5 0 -15"/> <Helicopter name="Step Gunship" position="0 25 -860" speed="10" heliTask="None" )"
         R"(heliDestroyType="EnemiesType" power="100"><Waypoint position="20 25 -900"/></Helicopter>)",
         22, "\"Step Gunship\" is out of the rocket launcher's reach (400 m) at every waypoint from its step's firing "
             "position \"Corner\""},
        // Lying where Glasgow Primary 1's level lies, it must hold that mission's four soldiers.
        {"fewer soldiers than the catalogue lists", "", "", 1,
         "the level has 1 soldiers, the catalogue lists 4 for its mission", "levels/level_01.xml"},
    };
}

class LevelCheckFaults : public ::testing::TestWithParam<Fault> {
protected:
    // Writes the sound level with the fault's change as `name` below the temporary directory.
    std::filesystem::path write(std::string_view name, std::string_view replace, std::string_view with) {
        std::string text(kSoundLevel);
        // Searching for an empty text would match at once and then again, and so fail the check
        // for a single match.
        if (!replace.empty()) {
            const size_t at = text.find(replace);
            // These are EXPECT and not ASSERT because GoogleTest's ASSERT macros return without a
            // value, which a function that returns a path can't do.
            EXPECT_NE(at, std::string::npos) << replace;
            EXPECT_EQ(text.find(replace, at + 1), std::string::npos) << replace << " is not unique";
            text.replace(at, replace.size(), with);
        }
        const std::filesystem::path file = dir / std::string(name);
        // Needed for names with a directory in them, such as levels/level_01.xml; opening a file
        // does not create its directories.
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the check opens the file.
        std::ofstream(file) << text;
        return file;
    }

    longshot::test::TempDir dir;
};

TEST_P(LevelCheckFaults, AreReportedOnceOnTheirLine) {
    const Fault& fault = GetParam();
    const std::filesystem::path file = write(fault.fileName, fault.replace, fault.with);
    const std::vector<std::string> problems = game::checkLevelFile(kContentDir, file, dir / "navcache");
    // Exactly one report: a fault must not set off others further down the level. The test stops
    // here otherwise, since problems[0] may not exist.
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    const std::string where = file.string() + ":" + std::to_string(fault.line) + ":";
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(problems[0].rfind(where, 0), 0u) << problems[0] << "\nexpected it to start with " << where;
    EXPECT_NE(problems[0].find(fault.message), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCheckFaults, ::testing::ValuesIn(faults()),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so other characters become underscores: "the shed's roof"
                             // turns into the_shed_s_roof. Labels must still differ after that, as
                             // test names have to be unique.
                             std::string name;
                             for (char c : std::string(info.param.label))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(LevelCheck, PassesTheSoundLevelAndNamesAMissingFile) {
    longshot::test::TempDir dir;
    const std::filesystem::path file = dir / "yard.xml";
    std::ofstream(file) << kSoundLevel;
    // If this fails, look here first: the fault cases rest on the sound level having no reports of
    // its own.
    EXPECT_EQ(game::checkLevelFile(kContentDir, file, dir / "navcache"), std::vector<std::string>{});

    const std::vector<std::string> missing = game::checkLevelFile(kContentDir, dir / "none.xml", dir / "navcache");
    ASSERT_EQ(missing.size(), 1u);
    // With no file there is no element to point to, so the line has the path but no line number.
    EXPECT_EQ(missing[0], (dir / "none.xml").string() + ": there is no level file here");
}

}  // namespace
