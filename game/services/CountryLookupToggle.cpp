/*
 * Keeps a toggle widget and the stored consent in step: enabling the object shows the stored
 * value, and a change of the toggle is saved, then shown on the other toggles.
 */
#include "game/services/CountryLookupToggle.hpp"

#include "engine/core/Log.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

bool countryLookupAllowed(eng::PrefStore& prefs) { return prefs.getInt(kCountryLookupKey) == 1; }

void CountryLookupToggle::Awake() {
    if (auto* toggle = gameObject().getComponent<eng::ui::Toggle>())
        toggle->onValueChanged.addListener(*this, &CountryLookupToggle::setAllowed);
}

void CountryLookupToggle::OnEnable() { refresh(); }

void CountryLookupToggle::refresh() {
    if (auto* toggle = gameObject().getComponent<eng::ui::Toggle>())
        toggle->setIsOnWithoutNotify(countryLookupAllowed(prefs()));
}

// Saves before refreshing the others, because refresh reads the preference back. It sets them
// without notifying, so they do not call setAllowed in turn.
void CountryLookupToggle::setAllowed(bool allowed) {
    prefs().setInt(kCountryLookupKey, allowed ? 1 : 0);
    eng::logMessage("Country look-up {}", allowed ? "allowed" : "not allowed");
    // The same choice on the other screens (the pop-up's and the Settings' toggles).
    for (CountryLookupToggle* other : app().findObjectsOfType<CountryLookupToggle>())
        if (other != this) other->refresh();
}

}  // namespace game
