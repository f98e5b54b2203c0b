#pragma once
// The player-level thresholds of "CustomData/PlayerLevels": how much experience takes a player from
// each level to the next. The menu hub looks its current level up here at start and at every
// level-up; the small PlayerLevels component does the same lookup for itself when it starts.
//
// The lookup: in the records container, every entry named "xp_" + the level (in decimal) is read in
// document order; its "xp_need" and "player_level" children overwrite the two values. Entries with
// other names are skipped, and when nothing matches both values stay as they were. A number that does
// not parse is reported (file:line:column) and ends the lookup there.

#include <optional>
#include <string_view>

#include "engine/content/ContentDocument.hpp"
#include "engine/core/Application.hpp"

namespace game {

inline constexpr std::string_view kPlayerLevelsDocument = "CustomData/PlayerLevels";

// What one lookup changes.
struct PlayerLevelValues {
    int xpNeeded = 0;  // "xp_need": experience to rise from the level to the next
    int levelNo = 0;   // "player_level"
};

// Applies the entries of `level` to `values` (see above).
void lookUpPlayerLevel(const eng::ContentDocument& document, int level, PlayerLevelValues& values);

// The highest level that has an entry; 0 when there is none. Levels above it change nothing.
int highestPlayerLevelEntry(const eng::ContentDocument& document);

// Reads the document of the running game; nothing (and one logged error) when it is missing or broken.
std::optional<eng::ContentDocument> openPlayerLevels(eng::Application& app);

// A stand-alone reader of the current level's entry: looks "curr_lvl" up when it starts.
class PlayerLevels : public eng::Component {
public:
    int xpNeeded = 0;
    int levelNo = 0;

    void Start() override;
};

}  // namespace game
