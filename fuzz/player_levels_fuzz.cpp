// Any text as the player-levels document, looked up as the hub does.
#include "engine/content/ContentDocument.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "game/menus/PlayerLevels.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = eng::openRecordsFromText("fuzz", longshot::fuzz::textOf(data, size));
    if (!doc) return 0;
    game::PlayerLevelValues values{0, 0};
    for (int level : {1, 2, 7}) game::lookUpPlayerLevel(*doc, level, values);
    (void)game::highestPlayerLevelEntry(*doc);
    return 0;
}
