#include "game/state/LevelFiles.hpp"

#include <filesystem>
#include <optional>
#include <system_error>

#include <spdlog/fmt/fmt.h>

#include "engine/content/Resources.hpp"

namespace game {

std::string levelNameFor(int levelIndex) { return fmt::format("level_{:02}", levelIndex + 1); }

std::string levelResourcePath(std::string_view levelName) { return "levels/" + std::string(levelName); }

bool levelFileExists(eng::Application& app, int levelIndex) {
    const eng::Resources* resources = eng::Resources::of(app);
    if (!resources || levelIndex < 0) return false;
    const std::optional<std::filesystem::path> file = resources->fileOf(levelResourcePath(levelNameFor(levelIndex)));
    std::error_code error;
    return file && std::filesystem::is_regular_file(*file, error);
}

}  // namespace game
