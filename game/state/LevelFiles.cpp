/*
 * Maps missions to level names and files, and level files back to missions. Missions of Glasgow's
 * Primary series sit directly in the levels folder; the others get a subfolder named by joining
 * season and series. When a mission lacks its own file, the primary level of the same number can
 * take its place. The reverse mapping accepts just the folder and file names that follow this
 * layout.
 */
#include "game/state/LevelFiles.hpp"

#include <array>
#include <charconv>
#include <system_error>

#include <spdlog/fmt/fmt.h>

#include "engine/content/Resources.hpp"

namespace game {

namespace {

constexpr std::string_view kPrimarySeason = "Glasgow";
constexpr std::string_view kPrimarySeries = "Primary";
constexpr std::string_view kLevelsFolder = "levels";
constexpr std::array<std::string_view, 4> kSeasons = {"Glasgow", "Spring", "Snow", "Autumn"};
constexpr std::array<std::string_view, 4> kSeries = {"Primary", "Daily", "Support", "Sniper"};

bool isPrimary(const MissionRef& mission) {
    return mission.season == kPrimarySeason && mission.series == kPrimarySeries;
}

// NN of "level_NN.xml", when it is a number from 1.
std::optional<int> levelNumberOf(const std::string& fileName) {
    constexpr std::string_view prefix = "level_", suffix = ".xml";
    // The strict size comparison demands at least one character for the number and keeps prefix
    // and suffix from overlapping.
    if (fileName.size() <= prefix.size() + suffix.size() || !fileName.starts_with(prefix) ||
        !fileName.ends_with(suffix))
        return std::nullopt;
    const char* first = fileName.data() + prefix.size();
    const char* last = fileName.data() + fileName.size() - suffix.size();
    int number = 0;
    auto [end, error] = std::from_chars(first, last, number);
    // from_chars reports overflow through the error and stops at the first non-digit, so comparing
    // `end` rejects "level_12a.xml"; "level_07.xml" gives 7.
    if (error != std::errc{} || end != last || number < 1) return std::nullopt;
    return number;
}

}  // namespace

std::string levelNameFor(const MissionRef& mission) {
    // Two digits are a minimum: 7 gives level_07 and 120 gives level_120. Mission 3 of Spring's
    // Daily series becomes SpringDaily/level_03.
    std::string file = fmt::format("level_{:02}", mission.number);
    return isPrimary(mission) ? file : mission.season + mission.series + "/" + file;
}

std::string levelNameFor(int levelIndex) {
    return levelNameFor(MissionRef{std::string(kPrimarySeason), std::string(kPrimarySeries), levelIndex + 1});
}

std::string levelResourcePath(std::string_view levelName) {
    return std::string(kLevelsFolder) + "/" + std::string(levelName);
}

std::string desertLevelNameFor(std::string_view seriesName, int levelIndex) {
    return fmt::format("desert_{}_{:02}", seriesName, levelIndex + 1);
}

bool levelFileExists(eng::Application& app, const MissionRef& mission) {
    return mission.number >= 1 && levelFileExists(app, levelNameFor(mission));
}

MissionLevel missionLevelFor(eng::Application& app, const MissionRef& mission) {
    MissionLevel own{levelNameFor(mission), false};
    if (isPrimary(mission) || mission.number < 1 || levelFileExists(app, own.name)) return own;
    // The index overload adds 1 back, so the number is unchanged: mission 3 of Spring's Daily
    // series falls back to level_03, with the flag set to mark the substitute.
    MissionLevel primary{levelNameFor(mission.number - 1), true};
    // With neither file present the mission's own name is returned, flag false.
    return levelFileExists(app, primary.name) ? primary : own;
}

bool levelFileExists(eng::Application& app, std::string_view levelName) {
    const eng::Resources* resources = eng::Resources::of(app);
    if (!resources) return false;
    const std::optional<std::filesystem::path> file = resources->fileOf(levelResourcePath(levelName));
    std::error_code error;
    // This overload returns false on a file system error instead of throwing.
    return file && std::filesystem::is_regular_file(*file, error);
}

std::optional<MissionRef> missionOfLevelFile(const std::filesystem::path& file) {
    const std::optional<int> number = levelNumberOf(file.filename().string());
    if (!number) return std::nullopt;
    const std::filesystem::path folder = file.parent_path();
    const std::string folderName = folder.filename().string();
    if (folderName == kLevelsFolder)
        return MissionRef{std::string(kPrimarySeason), std::string(kPrimarySeries), *number};
    if (folder.parent_path().filename() != kLevelsFolder) return std::nullopt;
    // Each joined name is tried; GlasgowPrimary is refused because that series has no subfolder.
    for (std::string_view season : kSeasons)
        for (std::string_view series : kSeries)
            if (folderName == std::string(season) + std::string(series) &&
                !(season == kPrimarySeason && series == kPrimarySeries))
                return MissionRef{std::string(season), std::string(series), *number};
    return std::nullopt;
}

}  // namespace game
