#pragma once
// The series-mode screen of the menu scene ("Series"): the rifle series ("Sniper Series") and the
// shotgun series ("Assault Series") in two tabs, each showing its current level (number of count,
// objective, cash and gold reward, required gun, weather icon), the equip button of the required gun,
// and Play, which refuses with a pop-up while the gun is not equipped or energy is out, and otherwise
// writes the mission hand-off (the series under "CurrentSeries", its rewards under "CashReward",
// "GoldReward", "XpReward") as one change of the store and loads the desert scene "GamePlayDesert"
// behind the loading overlay; a hand-off the store refuses loads nothing (the hub's "Not Saved").
// Levels and keys: game/state/SeriesLevels.hpp; behaviour: docs/menus.md; objects:
// docs/scene-objects.md.

#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/menus/GameController.hpp"
#include "game/state/SeriesLevels.hpp"

namespace game {

// The action key of the "Gun Required" pop-up, whose EQUIP acts as the equip button.
inline constexpr const char* kEquipSeriesGunAction = "equipSeriesGun";

class PlayModes : public eng::Component {
public:
    // One series' tab and panel (scene set-up) and its levels (read from its document at start).
    struct series : SeriesLevels {
        enum class type { Rifle = 0, Shot_Gun = 1 };
        type Series_type = type::Rifle;
        eng::Ref<eng::ui::Text> panel_title_series, panel_currentLevelText, panel_currentObjText,
            panel_currentCashRewardText, panel_currentGoldRewardText, panel_currentGunText;
        eng::Ref<eng::ui::Image> weatherIcon, panel_currentGun;
        std::vector<std::string> myGuns;  // gun pictures, each named as its gun
        std::string equip, equiped;       // the equip button's two looks
        eng::Ref<eng::ui::Button> equipBtn;
        eng::Ref<eng::ui::Text> currentLevel_info;
        std::vector<std::string> normalBtn, pressedBtn;  // the tab's looks: [0] shown, [0] drawn
        eng::Ref<eng::ui::Button> mainButton;            // the tab
    };

    int size = 0;  // level entries of the document read last; each series shows its own count
    eng::AudioClipPtr click;
    std::array<series, 2> GameSeries;  // [0] the rifle series, [1] the shotgun series
    eng::Ref<eng::ui::Button> PlayGameBtn;
    std::string sunnyIcon, cloudyIcon;
    eng::Ref<eng::ui::Button> SniperSeriesBtn, AssaultSeriesBtn;
    GunStoreScreen* GS = nullptr;  // found at start
    eng::Ref<GameController> GC;   // found at start
    eng::Ref<eng::GameObject> LoadingObj;  // the loading overlay's template
    std::string gunName;     // the required gun while it is not equipped
    std::string seriesName;  // "rifle" or "shotgun": the series last drawn

    void Awake() override;
    void Start() override;

    void SoundsPlay();
    void BtnAction();
    // Draws the series named by "CurrentSeries"; any other value draws nothing.
    void Load();
    void DrawingUI_rifle();
    void DrawingUI_shotgun();
    // The equip button: equips the drawn level's gun when the player owns it, otherwise opens the gun
    // store on it.
    void EquipGun();
    void PlayGame();

    // Whether the drawn level's gun is equipped (Play's look and its first refusal).
    bool gunReady() const { return gunReady_; }

private:
    void seedLevelKeys();
    void draw(size_t index);
    void showGun(series& shown, const SeriesKeys& keys, const std::string& gun);
    void showTabs(size_t drawn);
    void showPlayReady(bool ready);
    void playClick();
    // The drawn series and its keys; null when none is drawn.
    series* drawn(const SeriesKeys** keys = nullptr);

    bool gunReady_ = false;
};

}  // namespace game
