#pragma once
// The series mode's two series, each a list of levels read from its own content document: the rifle
// series ("rifle", the long-range "Sniper Series") and the shotgun series ("shotgun", the close-range
// "Assault Series"), both fought in the desert scene. The player's place lives in the store: the series
// last played under "CurrentSeries", the level number of each series under "CurrentRifleLevel" and
// "CurrentShotgunLevel" (1-based, 1 when absent), the gun equipped for each under "current_rifle" and
// "current_shotgun" ("none" or absent: none). Documents: docs/content-documents.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/prefs/PrefStore.hpp"

namespace eng {
class ContentDocument;
}

namespace game {

// The desert scene where every series level is fought.
inline constexpr const char* kDesertSceneName = "GamePlayDesert";
// The mission scene that left the pending result, written with it and deleted with it, so the menu
// opens the results panel over the screen the mission came from (a desert mission's: "Series").
inline constexpr const char* kResultSceneKey = "ResultScene";

inline constexpr const char* kCurrentSeriesKey = "CurrentSeries";
inline constexpr const char* kRifleSeries = "rifle";
inline constexpr const char* kShotgunSeries = "shotgun";

// The keys and texts of one series.
struct SeriesKeys {
    const char* name;         // "rifle": what "CurrentSeries" holds
    const char* title;        // "Sniper Series"
    const char* document;     // "CustomData/RifleSeries"
    const char* levelKey;     // "CurrentRifleLevel"
    const char* gunKey;       // "current_rifle"
};
inline constexpr SeriesKeys kRifleSeriesKeys{kRifleSeries, "Sniper Series", "CustomData/RifleSeries",
                                             "CurrentRifleLevel", "current_rifle"};
inline constexpr SeriesKeys kShotgunSeriesKeys{kShotgunSeries, "Assault Series", "CustomData/ShotgunSeries",
                                               "CurrentShotgunLevel", "current_shotgun"};
// The series named so ("rifle" or "shotgun"); null for any other name.
const SeriesKeys* seriesKeysOf(std::string_view seriesName);

// One series' levels, entry i for level entry i of its document.
struct SeriesLevels {
    std::vector<int> level_number;
    std::vector<std::string> level_objectives;
    std::vector<int> level_reward_cash;
    std::vector<int> level_reward_gold;
    std::vector<std::string> level_gun_type;  // the gun each level requires, by name
    std::vector<int> xp;
    std::vector<std::string> level_weather;   // each level's own "weather" text ("" without one)
    std::string weatherName;                  // the series' weather: the last level's that has one

    int count() const { return int(level_number.size()); }
};

// Reads a series document: each child of the records container is one level, in order; its children
// "number", "objective", "reward_cash", "reward_gold", "gun", "weather" and "xp" in any order (others
// are ignored). Nothing, after one error naming the element, when a number does not parse.
std::optional<SeriesLevels> readSeriesLevels(const eng::ContentDocument& document);
// Opens and reads the series' document from the run's resources; nothing (reported) when it is
// missing or broken.
std::optional<SeriesLevels> openSeriesLevels(eng::Application& app, const SeriesKeys& series);

// The series' stored level number: 1 when the key is absent.
int storedSeriesLevel(const eng::PrefStore& prefs, const SeriesKeys& series);
// The entry that level number plays: a number outside 1..count (a changed document, an edited store)
// plays the nearest level. -1 when the series has no level.
int seriesEntryOf(int levelNumber, int count);

// The gun equipped for the series: "" when the key is absent or holds "none".
std::string equippedSeriesGun(const eng::PrefStore& prefs, const SeriesKeys& series);

}  // namespace game
