#pragma once
// The player's consent to the country look-up: a toggle, off until the player turns it on, shown on
// the privacy pop-up and in Settings. Its label says what the look-up sends. The choice is the int
// preference "CountryLookup" (1 allowed, absent or 0 not); the look-up never runs without it.

#include "engine/core/Application.hpp"

namespace game {

inline constexpr const char* kCountryLookupKey = "CountryLookup";
inline constexpr const char* kCountryLookupLabel =
    "Find my country from my location: sends your position, rounded to 0.1°, to the look-up service";

bool countryLookupAllowed(eng::PrefStore& prefs);

// On an object with a Toggle: shows the stored choice and stores every change.
class CountryLookupToggle : public eng::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void setAllowed(bool allowed);
    void refresh();  // shows the stored choice
};

}  // namespace game
