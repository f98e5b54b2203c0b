/*
 * Runs the gun store screen: a request for a gun type and name is looked up in the catalogue, and
 * a match is copied into shown_ and painted on the widgets. Stepping, buying and equipping all
 * start from that copy, not from the request fields, so a failed lookup changes nothing they act
 * on. Buying and equipping write through the hub, then set the button's look from the outcome.
 * Start has to run first, because it finds the catalogue and the hub and seeds the keys that the
 * ownership check reads.
 */
#include "game/menus/GunStore.hpp"

#include <algorithm>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefStore.hpp"

namespace game {

namespace {

constexpr const char* kUnpurchased = "unpurchased";
constexpr const char* kPurchased = "purchased";
// The spelling is saved data: correcting it would leave stores with two words for one state.
constexpr const char* kEquipped = "equiped";
constexpr const char* kNoGun = "NAN";

std::string statusKey(const std::string& gunName) { return gunName + "_status"; }
std::string currentGunKey(const std::string& gunType) { return gunType + "_CurrentGunName"; }

bool handledType(const std::string& gunType) { return gunType == "Sniper" || gunType == "Rifle"; }

}  // namespace

bool ownsGun(const eng::PrefStore& prefs, const std::string& gunName) {
    return prefs.getString(statusKey(gunName)) != kUnpurchased;
}

void GunStore::Start() {
    GunData = app().findObjectOfType<GameDataReader>();
    GC = app().findObjectOfType<GameController>();
    // Seeding comes before the first gun is shown: a rifle with no status would pass ownsGun and
    // be offered for equipping instead of buying.
    seedGunKeys();
    getDataForGun("Rifle", "MP5");
}

// Rifles start unpurchased. Sniper guns get no default: an absent status counts as owned.
void GunStore::seedGunKeys() {
    // Only missing keys are written, so guns bought and slots chosen in earlier sessions survive
    // each start.
    for (const std::string& gun : RifleSprites)
        if (!prefs().hasKey(statusKey(gun))) prefs().setString(statusKey(gun), kUnpurchased);
    for (const char* type : {"Sniper", "Rifle"})
        if (!prefs().hasKey(currentGunKey(type))) prefs().setString(currentGunKey(type), kNoGun);
}

void GunStore::getDataForGun(const std::string& gunType, const std::string& gunName) {
    // Both fields record the request even when the lookup below fails; shown_ changes only when it
    // succeeds.
    Name = gunName;
    TypeOfGun = gunType;
    const GameDataReader::MyGuns* gun = GunData ? GunData->findGun(gunType, gunName) : nullptr;
    if (!gun) return;  // the screen keeps the gun it shows
    showGun(gunType, *gun);
}

void GunStore::showGun(const std::string& gunType, const GameDataReader::MyGuns& gun) {
    shown_ = ShownGun{gunType, gun};
    CurrentGunName->text = gun.Name;
    priceOfGun = std::to_string(gun.Price);
    CurrentGunPrice->text = priceOfGun;
    if (gun.PriceType == "cash") priceIcon->sprite = cashIcon;
    if (gun.PriceType == "gold") priceIcon->sprite = goldIcon;
    priceType = gun.PriceType;
    // The catalogue's stats run on a scale of 100 and the bars on a scale of 1: a range of 75
    // fills 0.75 of the bar.
    rangeBar->setFillAmount(gun.Range / 100.f);
    clipBar->setFillAmount(gun.Clip / 100.f);
    damageBar->setFillAmount(gun.Damage / 100.f);
    accuracyBar->setFillAmount(gun.Accuracy / 100.f);
    showPictureAndLook();
}

void GunStore::showPictureAndLook() {
    const std::string current = prefs().getString(currentGunKey(TypeOfGun == "Sniper" ? "Sniper" : "Rifle"));
    // Picture names double as gun names, so the requested name is searched for in its type's
    // sprite list and the match is itself the sprite to show.
    for (const std::string& picture : picturesOf(TypeOfGun)) {
        if (picture != Name) continue;
        GunImg->sprite = picture;
        if (!ownsGun(prefs(), picture))
            showLook(buySprite);
        else
            showLook(current == CurrentGunName->text ? equippedSprite : equipSprite);
    }
}

// The button's image shows the look; its label says the same in words.
void GunStore::showLook(const std::string& sprite) {
    if (auto* image = buyBtn->gameObject().getComponent<eng::ui::Image>()) image->sprite = sprite;
    if (auto* label = buyBtn->gameObject().getComponentInChildren<eng::ui::Text>()) {
        // The label is chosen by comparing sprite names, so the three looks need three different
        // sprites; if two were equal, the earlier label would win.
        if (sprite == buySprite) label->text = "BUY";
        else if (sprite == equipSprite) label->text = "EQUIP";
        else if (sprite == equippedSprite) label->text = "EQUIPPED";
    }
}

const std::vector<std::string>& GunStore::picturesOf(const std::string& gunType) const {
    return gunType == "Sniper" ? SniperSprites : RifleSprites;
}

void GunStore::openGunType(const std::string& gunType) {
    if (gunType != "Rifle") return;
    prefs().setString("CurrentGunType", "Rifle");
    prefs().setString(currentGunKey("Rifle"), "MP5");
    openGunName(prefs().getString(currentGunKey("Rifle")));
}

void GunStore::openGunName(const std::string& gunName) {
    // A name outside the rifle list is dropped here, before it can change even the request fields.
    for (const std::string& picture : RifleSprites)
        if (picture == gunName) getDataForGun("Rifle", picture);
}

void GunStore::openSniperTab() {
    if (!SniperSprites.empty()) getDataForGun("Sniper", SniperSprites.front());
}

void GunStore::nextGun() { stepGun(1); }
void GunStore::previousGun() { stepGun(-1); }

void GunStore::stepGun(int step) {
    if (!shown_) return;
    const std::vector<std::string>& pictures = picturesOf(shown_->type);
    if (pictures.empty()) return;
    const auto at = std::find(pictures.begin(), pictures.end(), shown_->gun.Name);
    const int count = int(pictures.size());
    // Adding count keeps the dividend from going negative when stepping back. With 5 pictures,
    // back from index 0 gives (0 - 1 + 5) % 5 = 4, and forward from 4 gives (4 + 1 + 5) % 5 = 0. A
    // shown gun that has no picture leads to the first one.
    const int index = at == pictures.end() ? 0 : (int(at - pictures.begin()) + step + count) % count;
    getDataForGun(shown_->type, pictures[size_t(index)]);
}

void GunStore::buyGun() {
    eng::logMessage("buy gun name{}", TypeOfGun);
    // The button acts on the gun on screen: a request the catalogue could not show must not buy or
    // equip the previous gun under another type's slot or at another gun's price.
    if (!shown_ || !handledType(shown_->type)) return;
    // Ownership is read from the store at the press, not inferred from the look the button has.
    if (!ownsGun(prefs(), shown_->gun.Name))
        buy(*shown_);
    else
        equip(*shown_);
}

// The price and the gun are one step: the store never holds the one without the other.
void GunStore::buy(const ShownGun& shown) {
    const std::string& gun = shown.gun.Name;
    const std::string& priceType = shown.gun.PriceType;
    // The hub answers NotEnough for a currency it does not know, which would show here as a
    // shortage of gold, so such a gun is turned away first.
    if (priceType != "cash" && priceType != "gold") return;
    const auto result = GC->purchase(priceType, shown.gun.Price, [&](eng::PrefTransaction& change) {
        change.setString(statusKey(gun), kPurchased);
        // This key is per type, not per gun: buying a rifle writes "Rifle_Gun".
        change.setString(shown.type + "_Gun", "Unlocked");
    });
    switch (result) {
        case GameController::Purchase::Bought:
            GC->raisePopUp("Congratulations!", "You have successfully purchased\n" + gun, "OK", "ok");
            // Buying does not equip: the slot key is untouched, and a second press of the button
            // goes to equip.
            showLook(equipSprite);
            break;
        case GameController::Purchase::NotEnough:
            GC->raisePopUp(priceType == "cash" ? "Insufficient Cash" : "Insufficient Gold",
                           "Get contracts and earn more cash", "OK", "ok");
            showLook(buySprite);
            break;
        case GameController::Purchase::NotSaved: showLook(buySprite); break;  // the hub said why
    }
}

// The gun previously in the slot keeps its "equiped" status; only the slot key moves.
void GunStore::equip(const ShownGun& shown) {
    const std::string& gun = shown.gun.Name;
    const std::string slot = currentGunKey(shown.type);
    if (prefs().getString(slot) != gun) {
        // Status and slot are committed together, so the slot cannot name a gun whose status write
        // was lost. When the store refuses, the hub raises its own pop-up and the button keeps its
        // look.
        const bool saved = GC->commitStep([&](eng::PrefTransaction& change) {
                                 change.setString(statusKey(gun), kEquipped);
                                 change.setString(slot, gun);
                                 return true;
                             }).committed();
        if (saved) showLook(equippedSprite);
    } else {
        GC->raisePopUp("Already Equiped", gun + " is already equiped", "OK", "ok");
        showLook(equippedSprite);
    }
}

void GunStore::sounds() {
    if (prefs().getString("Sounds") != "True" || !clicksound) return;
    if (auto* source = gameObject().getComponent<eng::AudioSource>()) source->playOneShot(clicksound);
}

}  // namespace game
