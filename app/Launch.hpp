#pragma once
// Starting one run of the game: the player's store, the content, the scenes, and the request for the
// first scene (build index 0, the boot scene), which loads at the end of the first frame.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Application.hpp"

namespace longshot {

struct LaunchOptions {
    std::filesystem::path dataDir;     // holds prefs.db
    std::filesystem::path contentDir;  // the game's content/ (CustomData/, levels/)
    std::optional<eng::WallTime> now;  // --now: a fixed start for the wall clock
    std::optional<uint64_t> seed;      // --seed
    bool headless = true;
    bool persistentPrefs = true;       // false: a store in memory, nothing written to dataDir
    bool developer = false;            // --developer: the services test panel, where the boot hands over
    bool showcase = false;             // --showcase: the boot hands over to the weapon showcase
};

inline constexpr const char* kPrefsFileName = "prefs.db";

// Throws std::runtime_error when the store cannot be opened (see PrefStore::open).
std::unique_ptr<eng::Application> createGame(const LaunchOptions& options);

}  // namespace longshot
