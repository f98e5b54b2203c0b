// Any text through the reading rule, then every element's text read as both kinds of number, as the
// content readers do.
#include "engine/content/ContentDocument.hpp"
#include "engine/content/ContentNumbers.hpp"
#include "fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = eng::openRecordsFromText("fuzz", longshot::fuzz::textOf(data, size));
    if (!doc) return 0;
    for (pugi::xml_node record : doc->records().children()) {
        (void)eng::parseContentInt(record, *doc, 0);
        (void)eng::parseContentDecimal(record, *doc, 0.f);
        for (pugi::xml_node field : record.children()) {
            (void)eng::parseContentInt(field, *doc, 0);
            (void)doc->locate(field);
        }
    }
    return 0;
}
