/*
 * Finds a level's experience threshold by matching entry names in a content document. The document
 * is opened first and then handed to the lookup or to the scan for the highest entry; the
 * component does the opening and the lookup in one go when it starts.
 */
#include "game/menus/PlayerLevels.hpp"

#include <string>

#include "engine/content/ContentNumbers.hpp"

namespace game {

namespace {

constexpr std::string_view kEntryPrefix = "xp_";

// The level an entry stands for, when its name is "xp_" + a level in plain decimal.
std::optional<int> entryLevel(std::string_view name) {
    if (!name.starts_with(kEntryPrefix)) return std::nullopt;
    std::string_view digits = name.substr(kEntryPrefix.size());
    auto level = eng::parsePlainInt(digits);
    // Turning the number back into text rejects other spellings: "07" may parse as 7, but "7"
    // differs from "07". The lookup builds its names with to_string and would not match such an
    // entry either.
    if (!level || std::to_string(*level) != digits) return std::nullopt;
    return level;
}

}  // namespace

void lookUpPlayerLevel(const eng::ContentDocument& document, int level, PlayerLevelValues& values) {
    const std::string wanted = std::string(kEntryPrefix) + std::to_string(level);
    for (pugi::xml_node entry : document.records().children()) {
        if (entry.type() != pugi::node_element || wanted != entry.name()) continue;
        for (pugi::xml_node field : entry.children()) {
            if (field.type() != pugi::node_element) continue;
            const std::string_view name = field.name();
            int* target = name == "xp_need" ? &values.xpNeeded : name == "player_level" ? &values.levelNo : nullptr;
            if (!target) continue;
            auto value = eng::parseContentInt(field, document, *target);
            // Fields applied before the bad number keep their new values.
            if (!value) return;  // reported; the document stops being read here
            *target = *value;
        }
    }
}

int highestPlayerLevelEntry(const eng::ContentDocument& document) {
    // Starting from 0 means entries for level 0 or below do not affect the result.
    int highest = 0;
    for (pugi::xml_node entry : document.records().children()) {
        if (entry.type() != pugi::node_element) continue;
        if (auto level = entryLevel(entry.name()); level && *level > highest) highest = *level;
    }
    return highest;
}

std::optional<eng::ContentDocument> openPlayerLevels(eng::Application& app) {
    return eng::openRecords(app, kPlayerLevelsDocument);
}

void PlayerLevels::Start() {
    auto document = openPlayerLevels(app());
    if (!document) return;
    // Seeded with the component's own values, so a level without an entry leaves them unchanged.
    PlayerLevelValues values{xpNeeded, levelNo};
    lookUpPlayerLevel(*document, prefs().getInt("curr_lvl"), values);
    xpNeeded = values.xpNeeded;
    levelNo = values.levelNo;
}

}  // namespace game
