/*
 * Looks up the player's country from the device's position and keeps its two-letter code in the
 * preferences. Start shows the saved code, then begins a chain of callbacks: location, HTTP
 * request, XML answer, saved preference, refreshed label. The chain ends early, leaving the saved
 * code as it was, when the player has not allowed it, no acceptable service is set, or a step
 * fails.
 */
#include "game/services/WWWFormScore.hpp"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/location/LocationService.hpp"
#include "engine/net/HttpClient.hpp"
#include "engine/net/WebAddress.hpp"
#include "game/services/CountryLookupToggle.hpp"
#include "game/services/ServiceSettings.hpp"

namespace game {

namespace {

constexpr size_t kMaxAnswerBytes = 256 * 1024;

// One decimal, "." as the separator (to_chars ignores the locale).
std::string oneDecimal(double value) {
    char buffer[32];
    // 52.5163 becomes 525.163, rounds to 525 and gives "52.5". A tenth of a degree is about 11 km
    // of latitude, so the request carries only a coarse position.
    const double rounded = std::round(value * 10.0) / 10.0;
    // -0.04 rounds to negative zero, which would print as "-0.0"; the comparison swaps in plain
    // 0.0. A value too long for the buffer falls back to "0.0".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded,
                                   std::chars_format::fixed, 1);
    return ec == std::errc{} ? std::string(buffer, end) : "0.0";
}

bool isTwoLetterCode(const std::string& code) {
    // The size test must come first to keep the indexing in range. isalpha is undefined for
    // negative char values, hence the casts, and the 0x80 bound rejects non-ASCII letters that a
    // locale might accept.
    return code.size() == 2 && std::isalpha((unsigned char)code[0]) && std::isalpha((unsigned char)code[1]) &&
           (unsigned char)code[0] < 0x80 && (unsigned char)code[1] < 0x80;
}

// The geocoding service's address: https, or http to this machine (a local stand-in).
bool acceptableService(const std::string& base, bool& loopback) {
    // loopback is written only once the address has parsed, so callers set it to false beforehand.
    std::string reason;
    auto address = eng::net::parseWebAddress(base, reason);
    if (!address) {
        eng::logWarning("Country look-up: the geocoding address is refused ({})", reason);
        return false;
    }
    loopback = address->loopback;
    if (address->scheme != "https" && !loopback) {
        eng::logWarning("Country look-up: the geocoding address must be https: {}", base);
        return false;
    }
    return true;
}

}  // namespace

std::string WWWFormScore::requestAddress(const std::string& base, double latitude, double longitude) {
    std::string root = base;
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root + "/maps/api/geocode/xml?latlng=" + oneDecimal(latitude) + "," + oneDecimal(longitude) +
           "&sensor=true";
}

// Returns the code from the first result element, or "" when the answer is malformed, its status
// is not "OK", or it holds no country. A missing result is a null node, whose child range is
// empty, so the loop is simply skipped.
std::string WWWFormScore::countryOf(const std::string& answer) {
    pugi::xml_document doc;
    if (!doc.load_buffer(answer.data(), answer.size())) {
        eng::logWarning("Country look-up: the answer is not XML");
        return "";
    }
    const pugi::xml_node status = doc.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "status"; });
    if (!status || std::string_view(status.text().get()) != "OK") return "";
    const pugi::xml_node result = doc.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "result"; });
    for (pugi::xml_node component : result.children("address_component")) {
        std::string shortName;
        bool country = false;
        // Every child is read before deciding, so short_name and type may come in either order,
        // and one component may carry several types. A component with short_name "DE" and types
        // "country" and "political" gives "DE".
        for (pugi::xml_node child : component.children()) {
            const std::string_view name = child.name();
            if (name == "short_name") shortName = child.text().get();
            if (name == "type" && std::string_view(child.text().get()) == "country") country = true;
        }
        if (!country) continue;
        if (!isTwoLetterCode(shortName)) {
            eng::logWarning("Country look-up: \"{}\" is not a two-letter country code", shortName.substr(0, 40));
            return "";
        }
        return shortName;
    }
    return "";
}

void WWWFormScore::Start() {
    // The saved code goes up first, so the label is filled while the look-up is still under way.
    showCountry();
    getGeographicalCoordinates();
}

void WWWFormScore::showCountry() {
    if (!Status) return;
    const std::string code = prefs().getString(countryPref);
    Status->text = code.empty() ? "" : "Country: " + code;
}

// True means only that a location request was started; the country arrives later through the
// callbacks, if at all. Permission is checked before the settings are read or the position is
// asked for.
bool WWWFormScore::getGeographicalCoordinates() {
    if (!countryLookupAllowed(prefs())) {
        eng::logMessage("Country look-up: not allowed by the player");
        return false;
    }
    const std::string base = readServiceSettings(app()).geocodingService;
    if (base.empty()) {
        eng::logMessage("Country look-up: no geocoding service is set");
        return false;
    }
    bool loopback = false;
    if (!acceptableService(base, loopback)) return false;

    eng::logMessage("coroutine Working");
    // The component may be gone by the time an answer comes, so the callback holds a Ref and tests
    // it instead of capturing this.
    eng::Ref<WWWFormScore> self(this);
    const bool asked = eng::LocationService::of(app()).request(kLocationWaits, [self, base](const eng::LocationAnswer& a) {
        if (!self) return;
        if (!a.position) {
            eng::logMessage("Input location Stop ({})", a.error);
            return;
        }
        self->lookUp(a.position->latitude, a.position->longitude, base);
    });
    if (!asked) eng::logMessage("Country look-up: a look-up is already running");
    return asked;
}

void WWWFormScore::lookUp(double latitude, double longitude, const std::string& base) {
    eng::net::HttpRequestOptions options;
    options.maxBytes = kMaxAnswerBytes;
    bool loopback = false;
    // Called again just to learn loopback; the base handed over by getGeographicalCoordinates has
    // already passed this check. Plain http is then allowed for a loopback address alone.
    acceptableService(base, loopback);
    options.allowHttp = loopback;
    options.allowHttpRedirect = false;
    eng::Ref<WWWFormScore> self(this);
    eng::net::HttpClient::of(app()).get(requestAddress(base, latitude, longitude),
        [self](const eng::net::HttpResult& r) {
            if (!self) return;
            if (!r.ok) {
                eng::logWarning("Country look-up failed: {}", r.error);
                return;
            }
            eng::logMessage("{}", r.body.substr(0, 4096));
            const std::string code = countryOf(r.body);
            // An empty code does not overwrite the saved one, so after an unusable answer
            // showCountry displays the earlier country again.
            if (!code.empty()) self->prefs().setString(self->countryPref, code);
            eng::logMessage("Coutry {}", self->prefs().getString(self->countryPref));
            self->showCountry();
        },
        options);
}

}  // namespace game
