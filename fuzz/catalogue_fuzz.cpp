// Any text as the mission list and as the gun store's list, then the look-ups the menus make.
#include "fuzz/FuzzSupport.hpp"
#include "game/state/GameDataReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = longshot::fuzz::textOf(data, size);
    game::GameDataReader catalogue;
    catalogue.ReadingSeason(text);
    catalogue.ReadingGunStore(text);
    (void)catalogue.findLevel("Glasgow", "Primary", 1);
    (void)catalogue.findGun("Rifle", "MP5");
    return 0;
}
