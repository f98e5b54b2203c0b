/*
 * Builds the menu scene in five stages that share one Built record. The first stage makes the
 * canvas, the hub and the router; the later ones hang their menus, header and pop-ups on these and
 * so can't run before it. Most main menu buttons send a text key to the router, while a few call
 * the hub directly, and the hub opens menus by their object names. The widgets hold no logic here:
 * the builders store pointers to them in the hub, the router and the settings screen, which fill
 * and read them later.
 */
#include "game/scenes/MainScene.hpp"

#include <memory>
#include <string>

#include "engine/audio/AudioSource.hpp"
#include "engine/effects/ParticleEffect.hpp"
#include "game/menus/GameController.hpp"
#include "game/menus/MissionSelection.hpp"
#include "game/menus/UiEffects.hpp"
#include "game/menus/UiEffectsButtonClickActions.hpp"
#include "game/scenes/BulletCamSettingButton.hpp"
#include "game/scenes/MenuBackdrop.hpp"
#include "game/scenes/MenuPalette.hpp"
#include "game/menus/SettingsScreen.hpp"
#include "game/scenes/GunModels.hpp"
#include "game/scenes/MenuScreens.hpp"
#include "game/scenes/MenuTemplates.hpp"
#include "game/scenes/MenuTemplatesWidgets.hpp"
#include "game/scenes/ServicesWidgets.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/IntegrationManager.hpp"
#include "game/services/PlayerSettings.hpp"
#include "game/services/SoundBank.hpp"
#include "game/state/GameDataReader.hpp"

namespace game {

namespace {

using eng::ui::Color;


// What later stages of one load build into. Loads run one at a time and each starts again at the
// first stage, which resets it.
struct Built {
    eng::Ref<eng::GameObject> canvas;  // also the hub's object
    eng::Ref<GameController> hub;
    eng::Ref<ButtonClickActions> router;
    eng::Ref<eng::GameObject> mainMenu;
};

// A full-screen menu under the hub. Only "MainMenu" is visible when the scene starts; the hub fades
// the others in by name.
eng::GameObject& makeMenu(eng::Application& app, Built& built, const std::string& name, bool visible,
                          Color color = palette::kMenu) {
    // Hidden menus stay active objects with an alpha of 0, so their components exist from the
    // start and the hub can fade them.
    eng::GameObject& menu = makeImage(app, name, *built.canvas, Layout::fill(), color).gameObject();
    auto& group = menu.addComponent<eng::ui::CanvasGroup>();
    group.setAlpha(visible ? 1.f : 0.f);
    group.interactable = visible;
    // Alpha alone hides a menu but leaves it in the way of the pointer. All three settings follow
    // the same flag, so an unseen menu can't take clicks meant for the open one.
    group.blocksRaycasts = visible;
    // The hub's list follows the order of the makeMenu calls, across the stages.
    built.hub->Menues.push_back(&menu);
    return menu;
}

void makeMenuTitle(eng::Application& app, eng::GameObject& menu, std::string text) {
    // Measured down from the top edge: 110 keeps the title below the header strip, which is 72
    // high.
    makeText(app, "Title", menu, Layout::anchored({0.5f, 0}, {0, 110}, {1000, 70}), std::move(text), 48).bold = true;
}

// A button that sends its router key: named by the key.
eng::ui::Button& makeRouterButton(eng::Application& app, Built& built, eng::GameObject& parent, const std::string& key,
                                  const Layout& layout, std::string label, int fontSize = 26) {
    eng::ui::Button& button = makeButton(app, key, parent, layout, std::move(label), fontSize);
    // The key serves as the object's name and as the argument sent to the router, so renaming one
    // renames the other. The label is free to change.
    button.onClick.addListener(*built.router, &ButtonClickActions::actionOfButton, key);
    return button;
}

// The key is sent as it stands, so menus that share the default "back" share one router action.
void makeRouterBackButton(eng::Application& app, Built& built, eng::GameObject& menu, const std::string& key = "back") {
    makeBackButton(app, key, menu).onClick.addListener(*built.router, &ButtonClickActions::actionOfButton, key);
}

eng::ParticleEffect& makeBurst(eng::Application& app, std::string name, eng::GameObject& parent, eng::Vec4 color) {
    eng::EmitterSettings settings;
    // Bursts are silent until something plays them, and since they loop they then run on until
    // stopped.
    settings.playOnAwake = false;
    settings.loop = true;
    settings.duration = 1;
    // At 40 particles a second living 0.4 to 0.8 seconds, about 16 to 32 are in the air at a time.
    settings.rateOverTime = 40;
    settings.lifetime = {0.4f, 0.8f};
    settings.speed = {1, 3};
    settings.size = {0.05f, 0.12f};
    settings.endSizeScale = 0.2f;
    settings.startColor = color;
    // Same colour with an alpha of 0, so particles fade out instead of vanishing at the end of
    // their life.
    settings.endColor = {color.x, color.y, color.z, 0};
    settings.shape = eng::EmitterShape::Sphere;
    settings.radius = 0.2f;
    settings.gravity = 0.3f;
    return app.createObject(std::move(name), &parent).addComponent<eng::ParticleEffect>(settings);
}

// Stage 1: the canvas, the hub and its router, and the main menu.
void buildHubAndMainMenu(eng::Application& app, Built& built) {
    buildMenuBackdrop(app);
    registerGunPictures(app);  // the gun store's and the mission card's pictures
    registerCurrencyIcons(app);
    applyGraphicsQuality(app);
    // The hub sits on the canvas: menus, header and every pop-up raised under the hub lie in it.
    built.canvas = &makeCanvas(app, "Canvas");
    // Must come before the first makeMenu call, which adds the menu to the hub's list.
    built.hub = &built.canvas->addComponent<GameController>();

    eng::GameObject& routerObject = app.createObject("ButtonClickActions");
    routerObject.addComponent<eng::AudioSource>().playOnAwake = false;
    // The router has to exist before any router button is made, as the buttons register it as
    // their listener.
    built.router = &routerObject.addComponent<ButtonClickActions>();
    built.router->ClickSound = SoundBank::of(app).click;

    // The main menu lies open over the backdrop's level; a shade behind the buttons keeps them legible.
    eng::GameObject& menu = makeMenu(app, built, "MainMenu", true, palette::kClear);
    built.mainMenu = &menu;
    // Centred at 55 and 300 high, the shade runs from -95 to 205, which covers PLAY (from -82)
    // down to the last row of tiles (to 180). It doesn't take the pointer, being there for looks
    // alone.
    makeImage(app, "Shade", menu, Layout::anchored({0.5f, 0.5f}, {0, 55}, {1010, 300}), palette::kShade)
        .raycastTarget = false;
    auto& title = makeText(app, "Title", menu, Layout::anchored({0.5f, 0}, {0, 130}, {1000, 100}), "LONGSHOT", 64);
    title.bold = true;

    // Offsets are from the middle of the menu, with y growing downwards.
    auto at = [](float x, float y, eng::Vec2 size) { return Layout::anchored({0.5f, 0.5f}, {x, y}, size); };
    // The columns stand 230 apart, so tiles 214 wide leave gaps of 16; the rows are 80 apart and
    // 60 high, leaving 20.
    const eng::Vec2 tile{214, 60};
    constexpr int kTileFont = 21;
    auto tileButton = [&](const char* key, float x, float y, const char* label, const char* icon) {
        addButtonIcon(app, makeRouterButton(app, built, menu, key, at(x, y, tile), label, kTileFont), icon);
    };
    addButtonIcon(app, makeRouterButton(app, built, menu, "play_to_levels", at(0, -40, {360, 84}), "PLAY", 34),
                  "play");
    tileButton("GunStore", -345, 70, "GUNS", "gun");
    tileButton("store", -115, 70, "STORE", "cart");
    tileButton("game_tasks", 115, 70, "TASKS", "tasks");
    tileButton("settings", 345, 70, "SETTINGS", "gear");
    tileButton("leaderboard", -345, 150, "LEADERBOARD", "trophy");
    eng::ui::Button& moreGames =
        makeButton(app, "OpenMenu MoreGames", menu, at(-115, 150, tile), "MORE GAMES", kTileFont);
    // This one goes straight to the hub. The text must match the name given to makeMenu in
    // buildOtherMenus, because the hub finds the menu by it.
    moreGames.onClick.addListener(*built.hub, &GameController::OpenMenu, std::string("MoreGames"));
    addButtonIcon(app, moreGames, "grid");
    tileButton("PopUpBeforeVideo", 115, 150, "FREE CASH", "coin");
    tileButton("rateus", 345, 150, "RATE US", "star");
    const Layout exitCorner = Layout::anchored({0, 1}, {30, -30}, {180, 60});
    // EXIT sends the same "back" key as the back buttons of the other menus, so a change to how
    // the router treats that key reaches this button as well.
    addButtonIcon(app, makeRouterButton(app, built, menu, "back", exitCorner, "EXIT"), "back");
}

// Stage 2: the screens of a mission's road: the season screen with the Glasgow card, the season's
// mission card, Glasgow's mission selection, the series mode, the gun store.
void buildMissionMenus(eng::Application& app, Built& built) {
    // Created first but filled last: its place in the hub's list comes from this call, while its
    // contents need the two cards built below.
    eng::GameObject& seasons = makeMenu(app, built, "SeasonSelection", false);
    const MenuScreenContext context{app, *built.hub, *built.router};
    UIManager& glasgowCard = buildMissionSelectionMenu(context, makeMenu(app, built, "MissionSelection", false));
    UIManager& seasonCard = buildMissionCard(context, makeMenu(app, built, "LevelSelection", false), "LEVELS");
    // Set for the season's card alone; the Glasgow card keeps the default.
    seasonCard.keepsDailyWait = false;
    // Receives both cards, so it has to follow the two builders that return them.
    buildSeasonSelectionMenu(context, seasons, seasonCard, glasgowCard);
    buildSeriesModeMenu(context, makeMenu(app, built, "Series", false));
    buildGunStoreMenu(context, makeMenu(app, built, "GunStore", false));
    buildGameStoreMenu(context, makeMenu(app, built, "GameStore", false));
}

// A captioned slider of the settings screen: the caption above, the track below it.
eng::ui::Slider& makeSettingSlider(eng::Application& app, eng::GameObject& parent, const char* name, const char* caption,
                                   eng::Vec2 at, float lowest, float highest) {
    // The given point lies between caption and track: for a y of -10 the caption is centred at -34
    // and the track at -2.
    auto& label = makeText(app, std::string(name) + "Caption", parent,
                           Layout::anchored({0.5f, 0.5f}, {at.x, at.y - 24}, {360, 26}), caption, 20);
    label.color = palette::kCaption;
    auto& track = makeImage(app, name, parent, Layout::anchored({0.5f, 0.5f}, {at.x, at.y + 8}, {360, 30}),
                            palette::kBarFrame);
    auto& slider = track.gameObject().addComponent<eng::ui::Slider>();
    // Just the range is set here. The starting value and the listeners are left to the caller's
    // side.
    slider.minValue = lowest;
    slider.maxValue = highest;
    return slider;
}

void buildSettingsMenu(eng::Application& app, Built& built) {
    eng::GameObject& settings = makeMenu(app, built, "Settings", false);
    makeMenuTitle(app, settings, "SETTINGS");
    auto at = [](float x, float y, eng::Vec2 size) { return Layout::anchored({0.5f, 0.5f}, {x, y}, size); };
    const eng::Vec2 toggle{360, 60};
    auto& sounds = makeToggle(app, "Sounds", settings, at(-300, -170, toggle), "SOUND");
    auto& musics = makeToggle(app, "Musics", settings, at(-300, -95, toggle), "MUSIC");
    // Sound and music on or off belong to the router, which gets both the listeners and the
    // pointers. The other settings below go through SettingsScreen.
    sounds.onValueChanged.addListener(*built.router, &ButtonClickActions::setSound);
    musics.onValueChanged.addListener(*built.router, &ButtonClickActions::setMusic);
    built.router->Sounds = &sounds;
    built.router->Musics = &musics;

    // The component sits on the menu object itself, and its pointers are filled one by one below.
    // A new setting needs a pointer here and, further down, a listener.
    auto& screen = settings.addComponent<SettingsScreen>();
    screen.MasterVolume = &makeSettingSlider(app, settings, "MasterVolume", "MASTER VOLUME", {-300, -10}, 0, 1);
    screen.MusicVolume = &makeSettingSlider(app, settings, "MusicVolume", "MUSIC VOLUME", {-300, 65}, 0, 1);
    screen.EffectsVolume = &makeSettingSlider(app, settings, "EffectsVolume", "EFFECTS VOLUME", {-300, 140}, 0, 1);
    screen.FieldOfView = &makeSettingSlider(app, settings, "FieldOfView", "FIELD OF VIEW", {300, -160},
                                            PlayerSettings::kLowestFieldOfView, PlayerSettings::kHighestFieldOfView);
    // The slider moves in whole steps, so the field of view never lands on a fraction through
    // dragging.
    screen.FieldOfView->wholeNumbers = true;
    // Beside the slider: the track is centred at 300 and 360 wide, so it ends at 480, where this
    // 80 wide text centred at 520 begins. The y of -152 is the track's own, -160 plus 8.
    screen.FieldOfViewValue = &makeText(app, "FieldOfViewValue", settings, at(520, -152, {80, 30}), "", 20);
    screen.Sensitivity = &makeSettingSlider(app, settings, "Sensitivity", "LOOK SENSITIVITY", {300, -85},
                                            PlayerSettings::kLowestSensitivity, PlayerSettings::kHighestSensitivity);
    screen.InvertLook = &makeToggle(app, "InvertLook", settings, at(300, -10, toggle), "INVERT LOOK");
    screen.TouchButtons = &makeToggle(app, "TouchButtons", settings, at(300, 65, toggle), "TOUCH BUTTONS");
    auto& quality = makeButton(app, "GraphicsQuality", settings, at(300, 140, toggle), "GRAPHICS", 24);
    // Quality is a button rather than a toggle because a press steps on to the next level.
    quality.onClick.addListener(screen, &SettingsScreen::nextQuality);
    // The button's text is looked up by the child name "Label". Should that child be renamed in
    // makeButton, QualityLabel would be null with no error at this point.
    eng::Transform* label = quality.gameObject().transform().find("Label");
    screen.QualityLabel = label ? label->gameObject().getComponent<eng::ui::Text>() : nullptr;

    // Listeners are attached after the widget pointers are stored, so a handler that reads the
    // screen's other widgets finds them set.
    screen.FieldOfView->onValueChanged.addListener(screen, &SettingsScreen::setFieldOfView);
    screen.MasterVolume->onValueChanged.addListener(screen, &SettingsScreen::setMasterVolume);
    screen.MusicVolume->onValueChanged.addListener(screen, &SettingsScreen::setMusicVolume);
    screen.EffectsVolume->onValueChanged.addListener(screen, &SettingsScreen::setEffectsVolume);
    screen.Sensitivity->onValueChanged.addListener(screen, &SettingsScreen::setSensitivity);
    screen.InvertLook->onValueChanged.addListener(screen, &SettingsScreen::setInvertLook);
    screen.TouchButtons->onValueChanged.addListener(screen, &SettingsScreen::setTouchButtons);
    // Under the two columns: the bullet camera's button on the left, the country look-up on the right.
    addBulletCamButton(app, settings, at(-300, 215, toggle));
    // Wider than the rest of its column: 640 centred at 300 starts at -20, clear of the bullet
    // camera's button, which ends at -120.
    makeCountryLookupToggle(app, settings, Layout::anchored({0.5f, 0.5f}, {300, 215}, {640, 60}));
    makePrivacyPolicyButton(app, settings, Layout::anchored({0.5f, 0.5f}, {0, 285}, {300, 56}));
    makeRouterBackButton(app, built, settings);
}

// Stage 3: tasks with their two sub-panels, more games, settings.
void buildOtherMenus(eng::Application& app, Built& built) {
    // The context is made anew in this stage, since it refers to the hub and router and is not
    // kept in Built.
    buildTasksMenu(MenuScreenContext{app, *built.hub, *built.router}, makeMenu(app, built, "Tasks", false));

    eng::GameObject& moreGames = makeMenu(app, built, "MoreGames", false);
    makeMenuTitle(app, moreGames, "MORE GAMES");
    buildMoreGamesMenu(app, moreGames);
    makeRouterBackButton(app, built, moreGames);

    buildSettingsMenu(app, built);
}

eng::ui::Text& makeCounter(eng::Application& app, eng::GameObject& header, const char* name, const char* caption,
                           float x) {
    // Anchored to the right edge, so x is negative. The counters stand at -20, -200 and -380, 180
    // apart, which leaves 20 between texts 160 wide.
    auto& label = makeText(app, std::string(name) + "Caption", header,
                           Layout::anchored({1, 0}, {x, 8}, {160, 22}), caption, 16);
    label.color = palette::kCaption;
    // The value sits under its caption, from 30 to 64, inside the 72 high header. It starts empty
    // and the caller hands it to the hub.
    return makeText(app, name, header, Layout::anchored({1, 0}, {x, 30}, {160, 34}), "", 28);
}

eng::ui::Image& makeBar(eng::Application& app, eng::GameObject& header, const char* name, Layout frameLayout,
                        Color fill) {
    // The frame is the backdrop and the fill is its child, so moving the frame moves both. The
    // fill is what gets returned, as its amount is what changes.
    auto& frame = makeImage(app, std::string(name) + "Frame", header, frameLayout, palette::kBarFrame);
    auto& bar = makeImage(app, name, frame.gameObject(), Layout::fill(3), fill);
    bar.type = eng::ui::ImageType::Filled;
    bar.fillMethod = eng::ui::FillMethod::Horizontal;
    // Empty until the owner of the bar sets an amount between 0 and 1.
    bar.setFillAmount(0);
    return bar;
}

// Stage 4: the header counters over every menu.
void buildHeader(eng::Application& app, Built& built) {
    // Runs after the stages that make the menus, so the header is a later child of the canvas than
    // they are and is drawn over them.
    GameController& hub = *built.hub;
    eng::GameObject& header =
        makeImage(app, "Header", *built.canvas, Layout::fill(), Color{0.04f, 0.05f, 0.07f, 0.92f}).gameObject();
    // A strip along the top edge, as wide as the screen.
    auto& strip = *header.getComponent<eng::ui::RectTransform>();
    strip.anchorMin = {0, 0};
    strip.anchorMax = {1, 0};
    strip.pivot = {0.5f, 0};
    strip.anchoredPosition = {0, 0};
    // The horizontal anchors span the parent, so the width here is an addition to it: 0 on a
    // canvas 1280 wide gives 1280. The vertical anchors coincide, which makes 72 the height
    // itself.
    strip.sizeDelta = {0, 72};

    auto& levelCaption = makeText(app, "lvlCaption", header, Layout::anchored({0, 0}, {20, 8}, {80, 22}), "LEVEL", 16);
    levelCaption.color = palette::kCaption;
    hub.lvlTxt = &makeText(app, "lvlTxt", header, Layout::anchored({0, 0}, {20, 30}, {80, 34}), "", 30);
    hub.xpBar = &makeBar(app, header, "xpBar", Layout::anchored({0, 0}, {110, 14}, {260, 22}),
                         Color{0.3f, 0.7f, 1, 1});
    hub.xpText = &makeText(app, "xpText", header, Layout::anchored({0, 0}, {110, 40}, {260, 26}), "", 20);
    hub.energyBar = &makeBar(app, header, "energyBar", Layout::anchored({0, 0}, {400, 14}, {180, 22}),
                             Color{0.4f, 0.9f, 0.35f, 1});
    auto& energyCaption =
        makeText(app, "energyCaption", header, Layout::anchored({0, 0}, {400, 40}, {180, 26}), "ENERGY", 18);
    energyCaption.color = palette::kCaption;
    // Calls the hub directly instead of sending a router key. The button starts at 590, 10 past
    // the end of the energy bar at 580.
    makeButton(app, "PurchaseEnergy", header, Layout::anchored({0, 0}, {590, 14}, {40, 40}), "+", 28)
        .onClick.addListener(hub, &GameController::PurchaseEnergy);
    hub.callback = &makeText(app, "callback", header, Layout::anchored({0.5f, 0}, {40, 20}, {240, 32}), "", 24);

    hub.scoreTxt = &makeCounter(app, header, "scoreTxt", "SCORE", -20);
    hub.goldTxt = &makeCounter(app, header, "goldTxt", "GOLD", -200);
    hub.cashTxt = &makeCounter(app, header, "cashTxt", "CASH", -380);
    // These two belong to the header and the hub. The UIEffects object made in the last stage has
    // its own pair of the same names and colours, so a change of colour has to be made in both
    // places.
    hub.CashEffect = &makeBurst(app, "CashEffect", header, {0.4f, 1, 0.5f, 1});
    hub.GoldEffect = &makeBurst(app, "GoldEffect", header, {1, 0.85f, 0.2f, 1});
}

// Stage 5: the pop-up template, the music, the menu effects and the catalogue; the services facade
// takes this scene's canvas and pop-up for its own pop-ups while the menu is up.
void buildTemplatesAndServices(eng::Application& app, Built& built) {
    // Built before the rest of the stage because one template serves the hub, the privacy reminder
    // and the services facade.
    eng::GameObject& popUp = buildPopUpTemplate(app);
    built.hub->popup = &popUp;
    // Uses the main menu remembered from the first stage.
    addPrivacyReminder(app, *built.mainMenu, popUp);
    const MenuScreenContext context{app, *built.hub, *built.router};
    buildResultsTemplates(context);
    built.router->FreeCashPanelObj = &buildFreeCashTemplate(app);
    // The first-run overlays: the guide under the login gift, so a new player takes the gift first.
    buildMenuTutorial(context);
    buildDailyBonusPopUp(context, *built.canvas);

    auto& music = app.createObject("MusicSource").addComponent<eng::AudioSource>();
    music.clip = SoundBank::of(app).menuMusic;
    music.loop = true;
    // The source doesn't start by itself; the router is given the pointer below and so has control
    // of the music.
    music.playOnAwake = false;
    built.router->MusicSource = &music;

    eng::GameObject& effectsObject = app.createObject("UIEffects");
    auto& effects = effectsObject.addComponent<UIEffects>();
    effects.CashEffect = &makeBurst(app, "CashEffect", effectsObject, {0.4f, 1, 0.5f, 1});
    effects.GoldEffect = &makeBurst(app, "GoldEffect", effectsObject, {1, 0.85f, 0.2f, 1});
    eng::ParticleEffect& energy = makeBurst(app, "EnergyEffect", effectsObject, {0.4f, 0.9f, 1, 1});
    // A child of the energy effect, with no pointer to it kept here. It is reached through its
    // parent.
    makeBurst(app, "EnergySparks", energy.gameObject(), {1, 1, 1, 1});
    effects.EnergyEffect = &energy;

    app.createObject("GameDataReader").addComponent<GameDataReader>();

    // The facade may be absent, in which case the menu is built without it.
    if (auto* facade = IntegrationManager::Instance(app)) {
        facade->SetCanvas(built.canvas.get());
        facade->PopUpObj = &popUp;
    }
}

}  // namespace

eng::SceneDef mainScene() {
    // The stages share the record through a shared pointer captured by value, so it stays alive
    // after this function returns and for as long as a copy of the stages exists. Separate calls
    // to mainScene get separate records.
    auto built = std::make_shared<Built>();
    eng::SceneDef def;
    def.name = kMainSceneName;
    def.buildIndex = kMainSceneIndex;
    // The order is part of the contract: the later stages dereference the canvas, hub and router
    // that the first one sets.
    def.stages = {
        [built](eng::Application& app) {
            *built = Built{};
            buildHubAndMainMenu(app, *built);
        },
        [built](eng::Application& app) { buildMissionMenus(app, *built); },
        [built](eng::Application& app) { buildOtherMenus(app, *built); },
        [built](eng::Application& app) { buildHeader(app, *built); },
        [built](eng::Application& app) { buildTemplatesAndServices(app, *built); },
    };
    return def;
}

void buildMainScene(eng::Application& app) {
    // Runs all the stages in one go on a fresh scene definition. The loop refers to a member of
    // the temporary definition, which keeps the whole of it alive until the loop ends.
    for (const auto& stage : mainScene().stages) stage(app);
}

}  // namespace game
