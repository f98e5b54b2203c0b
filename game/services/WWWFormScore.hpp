#pragma once
// The country look-up beside the leaderboard. Only when the player has allowed it (the consent toggle,
// off by default) and a geocoding service is set: the device's position from the desktop's location
// service, rounded to 0.1°, goes to the service's "/maps/api/geocode/xml" over https; the country's
// two-letter code from the answer is stored under `countryPref` ("Country"). `Status` shows
// "Country: GB" (the stored code) or nothing; the look-up's progress words go to the log.

#include <string>

#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

inline constexpr int kLocationWaits = 20;  // seconds the location service may take to start

class WWWFormScore : public eng::Component {
public:
    eng::Ref<eng::ui::Text> Status;
    std::string countryPref = "Country";

    void Start() override;
    // Starts the look-up (when allowed and configured); returns whether a position was asked for.
    bool getGeographicalCoordinates();

    // The request address for a position: base + path + "latlng=LAT,LON&sensor=true", the numbers
    // rounded to one decimal and written with "." whatever the locale.
    static std::string requestAddress(const std::string& base, double latitude, double longitude);
    // The country's short name in a geocoding answer, as the look-up reads it; "" when there is none
    // (status not "OK", no country component, not XML, or not a two-letter code).
    static std::string countryOf(const std::string& answer);

private:
    void showCountry();
    void lookUp(double latitude, double longitude, const std::string& base);
};

}  // namespace game
