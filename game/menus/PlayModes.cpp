/*
 * Two series tabs share one drawing path: a tab's handler or the stored "CurrentSeries" key picks
 * an index, and draw fills that tab's panel from the level its progress key selects. Drawing also
 * leaves behind the state the buttons act on: which series is shown, which gun it still lacks and
 * whether Play may proceed. Start has to read both documents before the first draw, because the
 * level entry is worked out against the series' own count. Equipping and playing write their keys
 * through the hub's commitStep, and the screen moves on only once that change is committed.
 */
#include "game/menus/PlayModes.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "game/menus/GunStore.hpp"
#include "game/services/IntegrationManager.hpp"
#include "game/services/Loading.hpp"

namespace game {

namespace {

const eng::ui::Color kPlayReady{0.2f, 0.55f, 0.3f, 1};
const eng::ui::Color kPlayBlocked{0.25f, 0.27f, 0.3f, 1};  // greyed: the gun comes first
const eng::ui::Color kLabelReady{1, 1, 1, 1};
const eng::ui::Color kLabelBlocked{0.55f, 0.58f, 0.62f, 1};
const eng::ui::Color kTabNormal{0.16f, 0.19f, 0.23f, 1};
const eng::ui::Color kTabPressed{0.85f, 0.6f, 0.2f, 1};

// Widgets the scene leaves unset are skipped, so a panel may lack some of its texts.
void setText(const eng::Ref<eng::ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// Null when the button is unset or its object carries no image; callers check before use.
eng::ui::Image* imageOf(const eng::Ref<eng::ui::Button>& button) {
    return button ? button->gameObject().getComponent<eng::ui::Image>() : nullptr;
}

eng::ui::Text* labelOf(const eng::Ref<eng::ui::Button>& button) {
    return button ? button->gameObject().getComponentInChildren<eng::ui::Text>() : nullptr;
}

}  // namespace

void PlayModes::Awake() { seedLevelKeys(); }

// Gives level 1 to a series whose key is absent and leaves a stored level alone, so the second
// call, from Start, changes nothing while the keys exist.
void PlayModes::seedLevelKeys() {
    for (const SeriesKeys* keys : {&kRifleSeriesKeys, &kShotgunSeriesKeys})
        if (!prefs().hasKey(keys->levelKey)) prefs().setInt(keys->levelKey, 1);
}

void PlayModes::Start() {
    GS = app().findObjectOfType<GunStoreScreen>();
    GC = app().findObjectOfType<GameController>();
    // The order must match GameSeries, [0] rifle and [1] shotgun; draw and drawn rely on the same
    // indices.
    const SeriesKeys* order[] = {&kRifleSeriesKeys, &kShotgunSeriesKeys};
    for (size_t i = 0; i < GameSeries.size(); ++i) {
        // A missing or broken document leaves its series without levels: its tab draws nothing
        // and Play refuses.
        std::optional<SeriesLevels> levels = openSeriesLevels(app(), *order[i]);
        // Assigns only the SeriesLevels base, so the widgets and looks that scene set-up put in
        // the derived part survive.
        static_cast<SeriesLevels&>(GameSeries[i]) = levels ? std::move(*levels) : SeriesLevels{};
        size = GameSeries[i].count();
    }
    seedLevelKeys();
    eng::PrefStore& store = prefs();
    eng::logMessage("Main Rifle {}", store.getInt(kRifleSeriesKeys.levelKey));
    eng::logMessage("Main Shotgun {}", store.getInt(kShotgunSeriesKeys.levelKey));
    eng::logMessage("Main {}", store.getString(kCurrentSeriesKey));
    eng::logMessage("shotgun  {}", store.getString(kShotgunSeriesKeys.gunKey));
    eng::logMessage("rifle  {}", store.getString(kRifleSeriesKeys.gunKey));
    // The default is stored after the log lines above, so a first run logs this key as it was
    // before. Load below reads the key from the store and needs it present to draw a tab.
    if (!store.hasKey(kCurrentSeriesKey)) store.setString(kCurrentSeriesKey, kRifleSeries);
    seriesName = store.getString(kCurrentSeriesKey);
    Load();
}

void PlayModes::playClick() {
    // The setting is text and must be exactly "True"; any other value keeps the click silent.
    if (prefs().getString("Sounds") != "True" || !click) return;
    if (auto* source = gameObject().getComponent<eng::AudioSource>()) source->playOneShot(click);
}

void PlayModes::SoundsPlay() { playClick(); }
void PlayModes::BtnAction() { playClick(); }

void PlayModes::Load() {
    // Reads the stored key, not seriesName. Switching tabs changes only seriesName, while PlayGame
    // stores the key, so a tab that was merely looked at is not remembered by this class.
    const std::string current = prefs().getString(kCurrentSeriesKey);
    if (current == kRifleSeries)
        DrawingUI_rifle();
    else if (current == kShotgunSeries)
        DrawingUI_shotgun();
}

void PlayModes::DrawingUI_rifle() { draw(0); }
void PlayModes::DrawingUI_shotgun() { draw(1); }

// Each series shows its own level count: one count shared by both would give the rifle tab the
// shotgun document's.
void PlayModes::draw(size_t index) {
    series& shown = GameSeries[index];
    const SeriesKeys& keys = index == 0 ? kRifleSeriesKeys : kShotgunSeriesKeys;
    setText(shown.panel_title_series, keys.title);
    // Set before the check for levels, so on a series without any, PlayGame still resolves this
    // tab and then stops at its own level check.
    seriesName = keys.name;
    showTabs(index);
    // j is an index into the parallel level arrays, not the level number shown to the player; a
    // negative j means there is no entry to read, so the arrays must not be touched.
    const int j = seriesEntryOf(storedSeriesLevel(prefs(), keys), shown.count());
    if (j < 0) {
        eng::logWarning("The {} has no levels ({} holds none): nothing to play", keys.title, keys.document);
        gunReady_ = false;
        showPlayReady(false);
        return;
    }
    // With 20 entries and level number 3 at index j, both texts read "3/20".
    const std::string count = std::to_string(shown.count());
    setText(shown.panel_currentLevelText, std::to_string(shown.level_number[size_t(j)]) + "/" + count);
    setText(shown.currentLevel_info, std::to_string(shown.level_number[size_t(j)]) + "/" + count);
    setText(shown.panel_currentObjText, shown.level_objectives[size_t(j)]);
    setText(shown.panel_currentCashRewardText, std::to_string(shown.level_reward_cash[size_t(j)]));
    setText(shown.panel_currentGoldRewardText, std::to_string(shown.level_reward_gold[size_t(j)]));
    if (shown.weatherIcon) {
        // A weather name other than these two leaves the icon's sprite as it was.
        if (shown.weatherName == "sunny") shown.weatherIcon->sprite = sunnyIcon;
        if (shown.weatherName == "cloudy") shown.weatherIcon->sprite = cloudyIcon;
    }
    showGun(shown, keys, shown.level_gun_type[size_t(j)]);
}

// The required gun is equipped when the series' gun key names it; "none", an absent key or another gun
// leave the equip button pressable and Play greyed.
void PlayModes::showGun(series& shown, const SeriesKeys& keys, const std::string& gun) {
    // An empty requirement does not count as equipped, even when the series' slot is empty too.
    gunReady_ = !gun.empty() && equippedSeriesGun(prefs(), keys) == gun;
    for (const std::string& picture : shown.myGuns) {
        if (picture != gun) continue;
        if (shown.panel_currentGun) shown.panel_currentGun->sprite = picture;
        setText(shown.panel_currentGunText, "Required " + gun);
    }
    // An empty gunName tells EquipGun there is nothing to equip, so it is cleared as soon as the
    // required gun is in the slot.
    gunName = gunReady_ ? std::string() : gun;
    if (shown.equipBtn) {
        shown.equipBtn->interactable = !gunReady_;
        if (auto* image = imageOf(shown.equipBtn)) image->sprite = gunReady_ ? shown.equiped : shown.equip;
        if (auto* label = labelOf(shown.equipBtn)) label->text = gunReady_ ? "EQUIPPED" : "EQUIP";
    }
    showPlayReady(gunReady_);
}

// Redraws both tabs on each call, so the one left behind gets its normal look back. A tab without
// looks keeps its sprite and changes only its tint.
void PlayModes::showTabs(size_t drawn) {
    for (size_t i = 0; i < GameSeries.size(); ++i) {
        series& tab = GameSeries[i];
        auto* image = imageOf(tab.mainButton);
        if (!image) continue;
        const std::vector<std::string>& looks = i == drawn ? tab.pressedBtn : tab.normalBtn;
        if (!looks.empty()) image->sprite = looks.front();
        image->color = i == drawn ? kTabPressed : kTabNormal;
    }
}

// Play stays pressable while it looks greyed, so that a press can say what is missing.
void PlayModes::showPlayReady(bool ready) {
    if (auto* image = imageOf(PlayGameBtn)) image->color = ready ? kPlayReady : kPlayBlocked;
    if (auto* label = labelOf(PlayGameBtn)) label->color = ready ? kLabelReady : kLabelBlocked;
}

// Resolves seriesName to its tab and keys. The keys are told apart by address, so this relies on
// seriesKeysOf returning a pointer to the shared constants and not to a copy. When keys is passed
// it is written in both cases, and is null whenever the result is.
PlayModes::series* PlayModes::drawn(const SeriesKeys** keys) {
    const SeriesKeys* found = seriesKeysOf(seriesName);
    if (keys) *keys = found;
    if (!found) return nullptr;
    return &GameSeries[found == &kRifleSeriesKeys ? 0 : 1];
}

void PlayModes::EquipGun() {
    playClick();
    const SeriesKeys* keys = nullptr;
    series* shown = drawn(&keys);
    if (!shown || gunName.empty()) return;
    if (!GC) return;
    // An owned gun is equipped on the spot; for one not yet owned nothing is written here and the
    // gun store is opened instead.
    if (ownsGun(prefs(), gunName)) {
        // As the gun store equips: the gun's status and the series' slot, in one change.
        const bool saved = GC->commitStep([&](eng::PrefTransaction& change) {
                                 change.setString(gunName + "_status", "equiped");
                                 change.setString(keys->gunKey, gunName);
                                 return true;
                             }).committed();
        // The pointer difference recovers the tab's index: &GameSeries[1] gives 1. Redrawing reads
        // the slot again, which sets gunReady_, clears gunName and turns Play green; after a
        // refused change the screen stays as it was.
        if (saved) draw(size_t(shown - GameSeries.data()));
        return;
    }
    if (!GC->openGunStoreOn(gunName))
        eng::logWarning("The gun store has no gun \"{}\" to offer for the {}", gunName, keys->title);
}

// The checks run in a fixed order: hub, level, gun, energy. Each one returns before anything is
// stored, so a refused press leaves the previous hand-off intact.
void PlayModes::PlayGame() {
    playClick();
    if (auto* facade = IntegrationManager::Instance(app())) facade->HideBanner();
    if (!GC) return;
    const SeriesKeys* keys = nullptr;
    series* shown = drawn(&keys);
    // The level is read from the store again, not remembered from the last draw, so the rewards
    // match the level stored now. The -1 for an undrawn series also keeps the null keys from being
    // dereferenced.
    const int j = shown ? seriesEntryOf(storedSeriesLevel(prefs(), *keys), shown->count()) : -1;
    if (j < 0) {
        eng::logWarning("No series level is drawn (\"{}\"): nothing to play", seriesName);
        return;
    }
    if (!gunReady_) {
        GC->raisePopUp("Gun Required", "Equip the GUN to play this level.", "EQUIP", kEquipSeriesGunAction);
        return;
    }
    // One unit is enough to pass. Energy is only checked here, not spent.
    if (prefs().getInt("curr_energy") <= 0) {
        GC->raisePopUp("Low Energy", "Do you want to Fill energy? or wait for 15 minutes!", "PURCHASE",
                       "energyLowForPlay");
        return;
    }

    // The hand-off is one step: a series level never starts on another level's rewards. Refused, the
    // hub says so and nothing is loaded.
    const bool saved = GC->commitStep([&](eng::PrefTransaction& change) {
                             // seriesName, the tab on screen, becomes the stored series here, so
                             // the next Load opens on the series that was played.
                             change.setString(kCurrentSeriesKey, seriesName);
                             change.setInt("CashReward", shown->level_reward_cash[size_t(j)]);
                             change.setInt("GoldReward", shown->level_reward_gold[size_t(j)]);
                             change.setInt("XpReward", shown->xp[size_t(j)]);
                             return true;
                         }).committed();
    if (!saved) return;

    if (LoadingObj) {
        eng::GameObject& overlay = app().instantiate(*LoadingObj);
        overlay.name = "Loading...";
        // The overlay is told which scene to load; this method does not load it itself.
        if (auto* loading = overlay.getComponent<Loading>()) loading->levelName(kDesertSceneName);
        overlay.transform().setParent(&GC->gameObject(), false);
    } else {
        eng::logWarning("PlayModes on \"{}\": LoadingObj is not set; the desert is not loaded", name());
    }
    // Adds the time spent in this scene to a running total: 120 stored and 30 seconds here give
    // 150. It is reached only after the hand-off is committed, so refused presses do not count the
    // same seconds twice.
    prefs().setFloat("Timer", prefs().getFloat("Timer") + float(time().timeSinceLevelLoad()));
}

}  // namespace game
