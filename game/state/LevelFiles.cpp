#include "game/state/LevelFiles.hpp"

#include <filesystem>
#include <optional>
#include <system_error>

#include <spdlog/fmt/fmt.h>

#include "engine/content/Resources.hpp"

namespace game {

std::string levelNameFor(int levelIndex) { return fmt::format("level_{:02}", levelIndex + 1); }

std::string desertLevelNameFor(std::string_view seriesName, int levelIndex) {
    return fmt::format("desert_{}_{:02}", seriesName, levelIndex + 1);
}

std::string levelResourcePath(std::string_view levelName) { return "levels/" + std::string(levelName); }

bool levelFileExists(eng::Application& app, int levelIndex) {
    return levelIndex >= 0 && levelFileExists(app, levelNameFor(levelIndex));
}

bool levelFileExists(eng::Application& app, std::string_view levelName) {
    const eng::Resources* resources = eng::Resources::of(app);
    if (!resources) return false;
    const std::optional<std::filesystem::path> file = resources->fileOf(levelResourcePath(levelName));
    std::error_code error;
    return file && std::filesystem::is_regular_file(*file, error);
}

}  // namespace game
