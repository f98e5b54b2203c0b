// Any text as a level file.
#include "fuzz/FuzzSupport.hpp"
#include "game/level/LevelReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)game::readLevelText("fuzz", longshot::fuzz::textOf(data, size));
    return 0;
}
