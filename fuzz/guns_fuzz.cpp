// Any text as the guns file.
#include "fuzz/FuzzSupport.hpp"
#include "game/mission/GunSettings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)game::readGunSettingsText("fuzz", longshot::fuzz::textOf(data, size));
    return 0;
}
