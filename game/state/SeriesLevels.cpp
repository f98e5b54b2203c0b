/*
 * Turns a series' content document into parallel vectors and maps the player's stored progress
 * onto them. openSeriesLevels opens the document its SeriesKeys names and passes it to
 * readSeriesLevels. storedSeriesLevel yields a 1-based number that may lie outside the list, and
 * seriesEntryOf turns it into the 0-based index that the vectors share.
 */
#include "game/state/SeriesLevels.hpp"

#include <algorithm>

#include "engine/content/ContentDocument.hpp"
#include "engine/content/ContentNumbers.hpp"

namespace game {

const SeriesKeys* seriesKeysOf(std::string_view seriesName) {
    if (seriesName == kRifleSeries) return &kRifleSeriesKeys;
    if (seriesName == kShotgunSeries) return &kShotgunSeriesKeys;
    return nullptr;
}

std::optional<SeriesLevels> readSeriesLevels(const eng::ContentDocument& document) {
    std::vector<pugi::xml_node> entries;
    // Keeping only elements stops comments or text between levels from shifting the entry indices.
    for (pugi::xml_node child : document.records().children())
        if (child.type() == pugi::node_element) entries.push_back(child);

    SeriesLevels levels;
    const size_t size = entries.size();
    // Sizing each vector up front keeps index i valid in all of them: a level without an element
    // keeps 0 or an empty text.
    levels.level_number.assign(size, 0);
    levels.level_objectives.assign(size, {});
    levels.level_reward_cash.assign(size, 0);
    levels.level_reward_gold.assign(size, 0);
    levels.level_gun_type.assign(size, {});
    levels.xp.assign(size, 0);
    levels.level_weather.assign(size, {});

    const std::pair<std::string_view, std::vector<int> SeriesLevels::*> wholeNumbers[] = {
        {"number", &SeriesLevels::level_number},
        {"reward_cash", &SeriesLevels::level_reward_cash},
        {"reward_gold", &SeriesLevels::level_reward_gold},
        {"xp", &SeriesLevels::xp},
    };
    for (size_t i = 0; i < size; ++i) {
        for (pugi::xml_node child : entries[i].children()) {
            if (child.type() != pugi::node_element) continue;
            const std::string_view name = child.name();
            for (const auto& [element, member] : wholeNumbers) {
                if (name != element) continue;
                const auto value = eng::parseContentInt(child, document, (levels.*member)[i]);
                // One bad number drops the whole series, not just its level.
                if (!value) return std::nullopt;  // reported by the parse
                (levels.*member)[i] = *value;
            }
            if (name == "objective") levels.level_objectives[i] = eng::innerText(child);
            if (name == "gun") levels.level_gun_type[i] = eng::innerText(child);
            if (name == "weather") {
                levels.level_weather[i] = eng::innerText(child);
                // Overwritten in document order, so levels with "a", none and "b" leave "b" here.
                levels.weatherName = levels.level_weather[i];
            }
        }
    }
    return levels;
}

std::optional<SeriesLevels> openSeriesLevels(eng::Application& app, const SeriesKeys& series) {
    auto document = eng::openRecords(app, series.document);
    if (!document) return std::nullopt;
    return readSeriesLevels(*document);
}

int storedSeriesLevel(const eng::PrefStore& prefs, const SeriesKeys& series) {
    return prefs.hasKey(series.levelKey) ? int(prefs.getInt(series.levelKey)) : 1;
}

int seriesEntryOf(int levelNumber, int count) {
    // Must come before the clamp, since std::clamp is undefined when its upper bound is below the
    // lower one.
    if (count <= 0) return -1;
    // With 10 levels, number 0 gives entry 0 and number 12 gives entry 9.
    return std::clamp(levelNumber, 1, count) - 1;
}

std::string equippedSeriesGun(const eng::PrefStore& prefs, const SeriesKeys& series) {
    const std::string gun = prefs.getString(series.gunKey);
    return gun == "none" ? std::string() : gun;
}

}  // namespace game
