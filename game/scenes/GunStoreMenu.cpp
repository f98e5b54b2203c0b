/*
 * Builds the gun store screen under a given menu object and wires it to a GunStore component. The
 * component is created first and then handed sprite names and pointers to the picture, texts, bars
 * and buy button, which it needs in order to show the current gun. Clicks on the tabs, arrows and
 * buy button run the store's sound and then name one of its operations, while the back button goes
 * to the menu router.
 */
#include "engine/audio/AudioSource.hpp"
#include "game/menus/GunStore.hpp"
#include "game/menus/UiEffectsButtonClickActions.hpp"
#include "game/scenes/MenuPalette.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::ui::Color;

const Color kPictureColor{0.6f, 0.64f, 0.68f, 1};
const Color kBarColor{0.95f, 0.7f, 0.2f, 1};

// Places a widget relative to the middle of its parent. Here y grows downwards: the tabs at -150
// are above the picture at 20, and the buy button at 190 is below it.
Layout at(float x, float y, eng::Vec2 size) { return Layout::anchored({0.5f, 0.5f}, {x, y}, size); }

// A captioned stat bar, filled horizontally from 0 to 1.
eng::ui::Image& makeStatBar(eng::Application& app, eng::GameObject& menu, const std::string& name,
                            const std::string& caption, float y) {
    // Caption and frame have fixed columns, so callers choose just the row; the four bars below
    // are 45 apart.
    auto& label = makeText(app, name + "Caption", menu, at(170, y, {160, 30}), caption, 20);
    label.color = palette::kCaption;
    auto& frame = makeImage(app, name + "Frame", menu, at(390, y, {260, 22}), palette::kBarFrame);
    // The bar is a child of its frame, so it moves with it and lies inside its border.
    auto& bar = makeImage(app, name, frame.gameObject(), Layout::fill(3), kBarColor);
    bar.type = eng::ui::ImageType::Filled;
    bar.fillMethod = eng::ui::FillMethod::Horizontal;
    // Starts empty, until the store sets a value through the returned reference.
    bar.setFillAmount(0);
    return bar;
}

// A store button: its operation, and the click sound.
template <class... Bound>
void makeStoreButton(const MenuScreenContext& context, eng::GameObject& menu, GunStore& store, std::string name,
                     const Layout& layout, std::string label, void (GunStore::*operation)(Bound...),
                     std::decay_t<Bound>... bound) {
    // Bound is deduced from the operation's signature alone, because std::decay_t hides it in the
    // last parameters. An operation taking a const std::string& thus gets its argument here as a
    // std::string value.
    auto& button = makeButton(context.app, std::move(name), menu, layout, std::move(label));
    button.onClick.addListener(store, &GunStore::sounds);
    button.onClick.addListener(store, operation, bound...);
}

}  // namespace

// The store's pictures are the guns the game ships, named as the catalogue names them.
void buildGunStoreMenu(const MenuScreenContext& context, eng::GameObject& menu) {
    eng::Application& app = context.app;
    makeText(app, "Title", menu, Layout::anchored({0.5f, 0}, {0, 110}, {1000, 70}), "GUN STORE", 48).bold = true;

    // Keeps the source silent when the menu wakes; the click sound itself is given to the store
    // below.
    menu.addComponent<eng::AudioSource>().playOnAwake = false;
    auto& store = menu.addComponent<GunStore>();
    store.clicksound = SoundBank::of(app).click;
    // These must equal names in kGunNames, under which registerGunPictures files the pictures. The
    // RPG and the grenade have pictures but are in neither list.
    store.SniperSprites = {"MK 11", "Sniper"};
    store.RifleSprites = {"MP5", "M1911", "M4", "Shotgun"};
    store.cashIcon = "cashIcon";
    store.goldIcon = "goldIcon";
    store.buySprite = "buy";
    store.equipSprite = "equip";
    store.equippedSprite = "equipped";

    makeStoreButton(context, menu, store, "openSniperTab", at(-420, -150, {200, 56}), "SNIPER",
                    &GunStore::openSniperTab);
    // Passes the type as a bound argument, where the sniper tab has an operation of its own that
    // takes none.
    makeStoreButton(context, menu, store, "openGunType Rifle", at(-200, -150, {200, 56}), "RIFLE",
                    &GunStore::openGunType, std::string("Rifle"));

    store.GunImg = &makeImage(app, "GunImg", menu, at(-260, 20, {420, 240}), kPictureColor);
    makeStoreButton(context, menu, store, "previousGun", at(-510, 20, {60, 120}), "<", &GunStore::previousGun);
    makeStoreButton(context, menu, store, "nextGun", at(-10, 20, {60, 120}), ">", &GunStore::nextGun);

    // Name and price start as empty texts, to be filled in through these pointers.
    store.CurrentGunName = &makeText(app, "CurrentGunName", menu, at(300, -170, {520, 50}), "", 36);
    store.CurrentGunName->bold = true;
    store.rangeBar = &makeStatBar(app, menu, "rangeBar", "RANGE", -100);
    store.clipBar = &makeStatBar(app, menu, "clipBar", "CLIP", -55);
    store.damageBar = &makeStatBar(app, menu, "damageBar", "DAMAGE", -10);
    store.accuracyBar = &makeStatBar(app, menu, "accuracyBar", "ACCURACY", 35);

    store.priceIcon = &makeImage(app, "priceIcon", menu, at(200, 100, {40, 40}), Color{1, 1, 1, 1});
    store.CurrentGunPrice = &makeText(app, "CurrentGunPrice", menu, at(320, 100, {180, 44}), "", 32);
    // Built by hand because the store needs a pointer to this button and makeStoreButton returns
    // nothing. The two listeners are added in the same order as there.
    store.buyBtn = &makeButton(app, "buyBtn", menu, at(300, 190, {300, 70}), "BUY", 30);
    store.buyBtn->onClick.addListener(store, &GunStore::sounds);
    store.buyBtn->onClick.addListener(store, &GunStore::buyGun);

    makeBackButton(app, "back", menu)
        .onClick.addListener(context.router, &ButtonClickActions::actionOfButton, std::string("back"));
}

}  // namespace game
