#pragma once
// The addresses of the services outside the game, from the content document "CustomData/Services":
// privacy-policy pages per publisher account, the more-games feed, the geocoding service and the
// rate-us page. An empty address is a service turned off. Read each time a component needs it
// (content documents are not cached); a missing or malformed document reads as every service off.

#include <map>
#include <string>

#include "engine/core/Application.hpp"

namespace game {

inline constexpr const char* kServicesDocument = "CustomData/Services";

struct ServiceSettings {
    std::map<std::string, std::string> privacyPolicy;  // by account name ("OXN", "Mirrowen", ...)
    std::string moreGamesFeed;
    std::string geocodingService;
    std::string rateUsPage;
};

ServiceSettings readServiceSettings(eng::Application& app);

// The RATE US button: the store page "RateUsPage" through the safe URL opener; unset, a log line.
void openRatingPage(eng::Application& app);

}  // namespace game
