/*
 * Shows the weather of the seasons, opens the one chosen and sells the locked ones. All lock,
 * progress and pop-up keys are derived from the lower-case season name by seasonKeys, so the three
 * lookups over kSeasons cannot disagree. The preference store holds what lasts: the lock states
 * and the season and series selected, which the mission cards read when they are drawn. A choice
 * therefore stores "GPSeason" before it draws a card, and a purchase refreshes the lock markers
 * itself.
 */
#include "game/menus/LevelSelection.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/MissionSelection.hpp"

namespace game {

namespace {

constexpr const char* kLocked = "locked";
constexpr const char* kUnlocked = "unlocked";
constexpr const char* kPopupKeyPrefix = "purchaseSeason";

const char* const kSeasons[] = {"spring", "snow", "autumn"};

// The character as UTF-8 (the degree sign is two bytes).
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // 176 is 0xB0: the lead byte is 0xC0 | 2 = 0xC2 and the second 0x80 | 0x30 = 0xB0.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

bool isGlasgowSeries(const std::string& series) {
    return series == "Primary" || series == "Daily" || series == "Support";
}

}  // namespace

// The values follow the field order of missions: image, fog, humidity, temperature, visibility.
// Snow is thus 30 % fog, 65 % humidity, -17 degrees and 2 km.
std::optional<missions> seasonWeather(const std::string& season) {
    if (season == "spring") return missions{"springImage", 10, 40, 25, 5};
    if (season == "snow") return missions{"snowImage", 30, 65, -17, 2};
    if (season == "autumn") return missions{"autumnImage", 3, 20, 30, 10};
    return std::nullopt;
}

// The order here is that of WeatherTexts, which starts with the temperature, and not that of
// missions.
WeatherTexts weatherTexts(const missions& weather) {
    return {std::to_string(weather.temperature) + utf8(176) + " C", std::to_string(weather.visibilty) + " KM",
            std::to_string(weather.fog) + " %", std::to_string(weather.humidity) + " %"};
}

std::optional<SeasonKeys> seasonKeys(const std::string& name) {
    for (const char* season : kSeasons) {
        if (name != season) continue;
        std::string capitalised = name;
        // Plain ASCII arithmetic is enough, as the name has just matched a lower-case entry of
        // kSeasons: 's' becomes 'S', and "snow" gives "SnowSniper_LevelComp" and
        // "purchaseSeasonSnow".
        capitalised[0] = char(capitalised[0] - 'a' + 'A');
        return SeasonKeys{name, capitalised, capitalised + kSeasonSeries + "_LevelComp", kPopupKeyPrefix + capitalised};
    }
    return std::nullopt;
}

std::optional<SeasonKeys> seasonOfPopupKey(const std::string& popupKey) {
    // Each name comes from kSeasons, so seasonKeys has a value and is read without a check.
    for (const char* season : kSeasons)
        if (std::optional<SeasonKeys> keys = seasonKeys(season); keys->popupKey == popupKey) return keys;
    return std::nullopt;
}

bool isSeasonName(const std::string& gpSeason) {
    for (const char* season : kSeasons)
        if (seasonKeys(season)->seasonName == gpSeason) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------------

void LevelSelection::Start() {
    if (!GC) GC = app().findObjectOfType<GameController>();
    // Spring's weather is fixed and needs no stored value, but the defaults must be written before
    // showLocks, which reads the lock keys.
    setValues("spring");
    writeDefaults();
    showLocks();
}

// The locks' first-run defaults, and each season's "Sniper" progress seeded as Glasgow's series are, so
// its card opens on mission 1.
void LevelSelection::writeDefaults() {
    eng::PrefStore& store = prefs();
    if (!store.hasKey("autumn")) store.setString("autumn", kLocked);
    if (!store.hasKey("spring")) store.setString("spring", kUnlocked);
    if (!store.hasKey("snow")) store.setString("snow", kLocked);
    for (const char* season : kSeasons) {
        const SeasonKeys keys = *seasonKeys(season);
        // The progress key is one past the last open mission, so 2 opens mission 1 only. Existing
        // values are kept, or a restart would wipe the player's progress.
        if (!store.hasKey(keys.progressKey)) store.setInt(keys.progressKey, 2);
        const std::string levelKey = keys.seasonName + kSeasonSeries + "_Level";
        if (!store.hasKey(levelKey)) store.setInt(levelKey, 1);
    }
}

void LevelSelection::showLocks() {
    for (auto& [lockKey, marker] : lockMarkers)
        if (marker) marker->setActive(prefs().getString(lockKey) == kLocked);
}

std::optional<missions>* LevelSelection::recordOf(const std::string& season) {
    if (season == "spring") return &SpringSeason;
    if (season == "snow") return &SnowSeason;
    if (season == "autumn") return &AutumnSeason;
    return nullptr;
}

void LevelSelection::setValues(const std::string& season) {
    Season = season;
    std::optional<missions>* record = recordOf(season);
    if (!record) return;
    *record = seasonWeather(season);
    setLevelUI(season);
}

void LevelSelection::setLevelUI(const std::string& season) {
    std::optional<missions>* record = recordOf(season);
    // The record is empty until setValues has filled it, so a season never set leaves the panel as
    // it was.
    if (!record || !*record) return;
    const missions& weather = **record;
    const WeatherTexts texts = weatherTexts(weather);
    if (seasonImage) seasonImage->sprite = weather.image;
    if (temperatureText) temperatureText->text = texts.temperature;
    if (visibilityText) visibilityText->text = texts.visibility;
    if (fogText) fogText->text = texts.fog;
    if (humidityText) humidityText->text = texts.humidity;
}

void LevelSelection::sounds(const eng::AudioClipPtr& /*aud*/) {
    // The setting is the text "True"; with any other value the click is silent. The argument is
    // ignored and clicksound is played.
    if (!clicksound || prefs().getString("Sounds") != "True") return;
    if (auto* source = gameObject().getComponent<eng::AudioSource>()) source->playOneShot(clicksound);
}

void LevelSelection::selectSeason(const std::string& name) {
    sounds(clicksound);
    const std::optional<SeasonKeys> keys = seasonKeys(name);
    if (!keys) return;
    const std::string lock = prefs().getString(keys->lockKey);
    if (lock == kLocked) {
        if (GC) GC->raisePopUp("Season Locked", "Do you want to purchase using 200 Gold?", "PURCHASE", keys->popupKey);
        return;
    }
    // Only the exact word "unlocked" opens a season; an unexpected stored value does nothing.
    if (lock != kUnlocked) return;
    setValues(name);
    // Stored before Draw, which builds its preference keys from "GPSeason" and would otherwise
    // read the progress of the season chosen earlier.
    prefs().setString("GPSeason", keys->seasonName);
    if (GC) GC->OpenMenu("LevelSelection");
    // The card's Draw stores "GPSeries" = "Sniper" and the mission to play (progress key - 1).
    if (uiManager) uiManager->Draw(kSeasonSeries);
}

void LevelSelection::selectGlasgow() {
    sounds(clicksound);
    prefs().setString("GPSeason", "Glasgow");
    // After a season was played the stored series is "Sniper", which is not one of Glasgow's, so
    // the choice falls back to "Primary".
    const std::string stored = prefs().getString("GPSeries");
    const std::string series = isGlasgowSeries(stored) ? stored : "Primary";
    // The card keeps the mission it shows unless it was drawn for another season or series (a season
    // chosen before, at this start or an earlier one).
    if (glasgowCard && (glasgowCard->CurrentSeason != "Glasgow" || glasgowCard->CurrentSeries != series))
        glasgowCard->Draw(series);
    else
        prefs().setString("GPSeries", series);
    if (GC) GC->OpenMenu("MissionSelection");
}

void LevelSelection::purchaseSeason(const std::string& popupKey) {
    const std::optional<SeasonKeys> keys = seasonOfPopupKey(popupKey);
    // A season that is already open stops here, so a second PURCHASE from the same pop-up spends
    // no more gold.
    if (!keys || !GC || prefs().getString(keys->lockKey) != kLocked) return;
    // The gold spent and the season opened are one change of the store: never the one without the
    // other. A change the store refuses raises the hub's "Not Saved" pop-up and changes nothing.
    const GameController::Purchase bought = GC->purchase(
        "gold", kSeasonPrice, [&](eng::PrefTransaction& change) { change.setString(keys->lockKey, kUnlocked); });
    if (bought == GameController::Purchase::NotSaved) return;
    if (bought == GameController::Purchase::NotEnough) {
        GC->raisePopUp("Insufficient Gold", "Get contracts and earn more cash", "OK", "ok");
        return;
    }
    eng::logMessage("Season unlocked: " + keys->seasonName);
    // The markers are set only when showLocks runs, so the opened season's lock would stay visible
    // without this call.
    showLocks();
    GC->raisePopUp("Congratulations!", "You have unlocked the " + keys->seasonName + " season", "OK", "ok");
}

}  // namespace game
