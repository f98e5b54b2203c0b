// Any text as the daily tasks' document (one day's records) and as the achievements' document.
#include "engine/content/ContentDocument.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "game/menus/TaskRecords.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = eng::openRecordsFromText("fuzz", longshot::fuzz::textOf(data, size));
    if (!doc) return 0;
    (void)game::readTaskRecords(doc->records(), *doc);
    for (pugi::xml_node day : doc->records().children()) (void)game::readTaskRecords(day, *doc);
    return 0;
}
