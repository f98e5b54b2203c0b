// Any text as each of the game's time texts: the stored 64-bit timestamp, the local date-and-time
// text and the --now moment. What reads back must write again.
#include "app/IsoTime.hpp"
#include "engine/core/DateTime.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = longshot::fuzz::textOf(data, size);
    if (auto t = eng::fromBinaryTimestamp(text)) (void)eng::toBinaryTimestamp(*t);
    if (auto t = eng::parseLocalDateTimeText(text)) (void)eng::toLocalDateTimeText(*t);
    if (auto t = longshot::parseIsoTime(text)) (void)eng::toBinaryTimestamp(*t);
    return 0;
}
