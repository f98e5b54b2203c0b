#pragma once
// The gun store screen of the menu scene: one gun at a time from the catalogue, with its picture, name,
// price, four stat bars and one action button that buys the gun, equips it once owned, or says it is
// already equipped.
//
// Ownership lives in the store under gun name + "_status" ("unpurchased", "purchased", "equiped"); the
// equipped gun of each type under "Sniper_CurrentGunName" and "Rifle_CurrentGunName" ("NAN" for none).
// The mission's loadout and the mission selection's play check read them. Screen and keys:
// docs/menus.md.

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Application.hpp"
#include "engine/prefs/PrefStore.hpp"
#include "engine/ui/Widgets.hpp"
#include "game/menus/GameController.hpp"
#include "game/state/GameDataReader.hpp"

namespace game {

// Whether the player owns the gun: every gun but one whose status is "unpurchased" (rifles start so;
// a sniper gun without a status counts as owned).
bool ownsGun(const eng::PrefStore& prefs, const std::string& gunName);

class GunStore : public eng::Component, public GunStoreScreen {
public:
    // --- scene set-up ---
    eng::Ref<eng::ui::Text> CurrentGunName;   // its text is the gun that buying and equipping act on
    eng::Ref<eng::ui::Text> CurrentGunPrice;  // decimal digits
    eng::Ref<eng::ui::Image> priceIcon;
    std::string cashIcon, goldIcon;           // sprites
    eng::Ref<eng::ui::Button> buyBtn;         // its image shows one of the three looks below
    std::string buySprite, equipSprite, equippedSprite;
    eng::Ref<eng::ui::Image> GunImg;
    std::vector<std::string> SniperSprites;   // gun pictures, each named exactly as its gun
    std::vector<std::string> RifleSprites;
    eng::Ref<eng::ui::Image> rangeBar, clipBar, damageBar, accuracyBar;
    eng::AudioClipPtr clicksound;             // played on this object's audio source

    // --- state ---
    std::string Name;       // the requested gun
    std::string TypeOfGun;  // the requested gun type
    std::string priceType;  // "cash" or "gold"
    std::string priceOfGun;
    eng::Ref<GameDataReader> GunData;
    eng::Ref<GameController> GC;

    void Start() override;

    void getDataForGun(const std::string& gunType, const std::string& gunName) override;
    // The rifle tab: equips the MP5 and shows the rifle slot's gun. Other types do nothing.
    void openGunType(const std::string& gunType);
    // Shows the rifle of that picture name.
    void openGunName(const std::string& gunName);
    // The sniper tab: the first sniper picture's gun.
    void openSniperTab();
    // Steps through the pictures of the shown gun's type, wrapping round.
    void nextGun();
    void previousGun();
    void buyGun();
    void sounds();

private:
    // The gun the screen shows, as the catalogue gave it. A request the catalogue cannot answer leaves
    // it as it was, so the button never acts on a gun, type or price that is not on screen.
    struct ShownGun {
        std::string type;
        GameDataReader::MyGuns gun;
    };

    void seedGunKeys();
    void showGun(const std::string& gunType, const GameDataReader::MyGuns& gun);
    void showPictureAndLook();
    void showLook(const std::string& sprite);
    void buy(const ShownGun& shown);
    void equip(const ShownGun& shown);
    void stepGun(int step);
    const std::vector<std::string>& picturesOf(const std::string& gunType) const;

    std::optional<ShownGun> shown_;
};

}  // namespace game
