// Any text as the geocoding service's answer (from the network), and as a web address the game would
// request or open.
#include "engine/net/WebAddress.hpp"
#include "fuzz/FuzzSupport.hpp"
#include "game/services/WWWFormScore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = longshot::fuzz::textOf(data, size);
    (void)game::WWWFormScore::countryOf(text);
    std::string reason;
    (void)eng::net::parseWebAddress(text, reason);
    return 0;
}
