/*
 * Reads the outside services' addresses from a content document into a plain struct, and opens the
 * rating page from it. The document is parsed again on each call, and an address that is not set
 * stays an empty string, which openRatingPage() takes as nothing to open.
 */
#include "game/services/ServiceSettings.hpp"

#include "engine/content/ContentDocument.hpp"
#include "engine/core/Log.hpp"
#include "engine/net/UrlOpener.hpp"

namespace game {

namespace {
constexpr std::string_view kPolicyPrefix = "PrivacyPolicy_";
}

ServiceSettings readServiceSettings(eng::Application& app) {
    ServiceSettings out;
    auto doc = eng::openRecords(app, kServicesDocument);
    if (!doc) return out;
    for (pugi::xml_node node : doc->records().children()) {
        // Comments between the settings are nodes too; without this they would be reported as
        // unknown settings.
        if (node.type() != pugi::node_element) continue;
        const std::string name = node.name();
        const std::string value = node.text().get();
        // rfind() with position 0 tests for a prefix: "PrivacyPolicy_Abc" is stored under "Abc".
        if (name.rfind(kPolicyPrefix, 0) == 0)
            out.privacyPolicy[name.substr(kPolicyPrefix.size())] = value;
        else if (name == "MoreGamesFeed")
            out.moreGamesFeed = value;
        else if (name == "GeocodingService")
            out.geocodingService = value;
        else if (name == "RateUsPage")
            out.rateUsPage = value;
        else
            eng::logWarning("{}: unknown setting \"{}\"", doc->locate(node), name);
    }
    return out;
}

void openRatingPage(eng::Application& app) {
    const std::string page = readServiceSettings(app).rateUsPage;
    if (page.empty()) {
        eng::logMessage("No rating page is set ({})", kServicesDocument);
        return;
    }
    eng::net::UrlOpener::of(app).open(page);
}

}  // namespace game
