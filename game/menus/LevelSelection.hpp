#pragma once
// The season screen of the menu scene ("SeasonSelection"): spring, snow and autumn, each with its
// weather (temperature, visibility, fog, humidity) shown in the weather panel, their lock keys, the
// "Season Locked" pop-up whose PURCHASE buys a season for 200 gold, and the choice of an open season,
// which records it and opens its "Sniper" mission card on the menu "LevelSelection". The Glasgow card
// beside the seasons opens the Glasgow mission selection. Behaviour: docs/menus.md; object names:
// docs/scene-objects.md.

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"

namespace game {

class GameController;
class UIManager;

// One season's weather, as its card and the weather panel show it.
struct missions {
    std::string image;  // the sprite
    int fog = 0;         // percent
    int humidity = 0;    // percent
    int temperature = 0; // degrees Celsius
    int visibilty = 0;   // kilometres
};

// The fixed weather of "spring", "snow" or "autumn"; nothing for any other name.
std::optional<missions> seasonWeather(const std::string& season);

// What the weather panel writes for a season's record.
struct WeatherTexts {
    std::string temperature, visibility, fog, humidity;
};
WeatherTexts weatherTexts(const missions& weather);

// "spring" -> "Spring", and the season's keys; nothing for a name that is no season.
struct SeasonKeys {
    std::string lockKey;      // "spring"
    std::string seasonName;   // "Spring", as "GPSeason" holds it
    std::string progressKey;  // "SpringSniper_LevelComp"
    std::string popupKey;     // "purchaseSeasonSpring"
};
std::optional<SeasonKeys> seasonKeys(const std::string& lowerCaseName);
// The season whose pop-up key this is ("purchaseSeasonSnow" -> snow's keys).
std::optional<SeasonKeys> seasonOfPopupKey(const std::string& popupKey);
// "Spring", "Snow" or "Autumn": a season with a "Sniper" series, played from "LevelSelection".
bool isSeasonName(const std::string& gpSeason);

inline constexpr int kSeasonPrice = 200;  // gold
inline constexpr const char* kSeasonSeries = "Sniper";

class LevelSelection : public eng::Component {
public:
    std::optional<missions> SpringSeason, SnowSeason, AutumnSeason;  // built on demand
    std::string Season;  // the last season shown
    eng::Ref<eng::ui::Image> seasonImage;
    eng::Ref<eng::ui::Text> temperatureText, visibilityText, fogText, humidityText;
    char32_t degree = 176;  // the degree sign
    eng::AudioClipPtr clicksound;
    eng::Ref<GameController> GC;
    eng::Ref<UIManager> uiManager;  // the season's mission card on "LevelSelection"
    eng::Ref<UIManager> glasgowCard; // the Glasgow mission selection
    // Each season's card shows a lock while the season is locked (scene set-up, by lock key).
    std::vector<std::pair<std::string, eng::Ref<eng::GameObject>>> lockMarkers;

    void Start() override;

    void selectSeason(const std::string& name);
    // The Glasgow card: "GPSeason" = "Glasgow", its series kept when it is one of Glasgow's, then the
    // mission selection drawn and opened.
    void selectGlasgow();
    // The "Season Locked" pop-up's PURCHASE (its season's pop-up key): 200 gold through the hub, then
    // the season is "unlocked"; without the gold, the insufficient-gold pop-up and nothing changes.
    void purchaseSeason(const std::string& popupKey);

    void setValues(const std::string& season);
    void setLevelUI(const std::string& season);
    void sounds(const eng::AudioClipPtr& aud);

private:
    void writeDefaults();
    void showLocks();
    std::optional<missions>* recordOf(const std::string& season);
};

}  // namespace game
