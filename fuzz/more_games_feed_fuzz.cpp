// Any text as the more-games feed (a document from the network): both screens' readers, each store.
#include "fuzz/FuzzSupport.hpp"
#include "game/services/MoreGamesFeed.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = longshot::fuzz::textOf(data, size);
    std::string error;
    (void)game::readIconRowFeed(text, error);
    for (game::Store store : {game::Store::Mirrowen, game::Store::TaviskGames, game::Store::VeltranoiOS})
        (void)game::readStoreListFeed(text, store, error);
    return 0;
}
