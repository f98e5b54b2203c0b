// Any text as the pack store's document, then what each pack read would say and credit.
#include "engine/content/ContentDocument.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "game/menus/InappStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = eng::openRecordsFromText("fuzz", longshot::fuzz::textOf(data, size));
    if (!doc) return 0;
    const game::InappCatalogue packs = game::readInappPacks(*doc);
    for (const auto* list : {&packs.cash, &packs.gold, &packs.offer, &packs.featured})
        for (const game::InappPack& pack : *list) (void)game::packGives(pack);
    return 0;
}
