/*
 * Builds a mission in six stages that pass their results along in one shared Built record: mission
 * files, world, player, enemies, HUD, controllers. Each stage uses objects the earlier ones left
 * there, so their order is fixed. A fault in the first two stages calls abandon, which sends the
 * player to the menu and turns the remaining stages into no-ops. missionScene assembles the stages
 * for any MissionSceneKind, whose chooseLevel feeds the first stage and whose finish ends the
 * last. gamePlayScene supplies the kind that plays the season and series hand-off, which
 * handOffMission checks.
 */
#include "game/scenes/GamePlayScene.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/Explosive.hpp"
#include "engine/fpskit/MouseLook.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/fpskit/PlayerRig.hpp"
#include "engine/fpskit/ProjectileTemplates.hpp"
#include "engine/fpskit/ViewModel.hpp"
#include "engine/fpskit/Weapon.hpp"
#include "engine/fpskit/WeaponLauncher.hpp"
#include "game/mission/Brio_GamePlayController.hpp"
#include "game/mission/GamePlayController.hpp"
#include "game/mission/GunSettings.hpp"
#include "game/mission/KillCam.hpp"
#include "game/scenes/LevelActors.hpp"
#include "game/scenes/LevelDoors.hpp"
#include "game/scenes/LevelHelicopters.hpp"
#include "game/level/LevelReader.hpp"
#include "game/level/LevelWorld.hpp"
#include "game/mission/MissionHooks.hpp"
#include "game/mission/BulletSounds.hpp"
#include "game/mission/FootstepSounds.hpp"
#include "game/mission/MissionMinimap.hpp"
#include "game/mission/ShotImpactSounds.hpp"
#include "game/mission/SceneManager1.hpp"
#include "game/player/CursorLockHide.hpp"
#include "game/player/DesktopControls.hpp"
#include "game/player/InGameController.hpp"
#include "game/player/InputControl.hpp"
#include "game/scenes/AnimalModels.hpp"
#include "game/scenes/AirTemplates.hpp"
#include "game/scenes/GunModels.hpp"
#include "game/scenes/MainScene.hpp"
#include "game/scenes/MissionHud.hpp"
#include "game/scenes/MissionTemplates.hpp"
#include "game/services/PlayerSettings.hpp"
#include "game/services/SoundBank.hpp"
#include "game/services/SoundChoices.hpp"
#include "game/state/UnplayableMission.hpp"

namespace game {

namespace {

// The longest series of the catalogue has 20 missions: the stage controller has an entry for each.
constexpr int kLongestSeries = 20;
constexpr float kAmbienceVolume = 0.35f;

// What the later stages of one load build on. Loads run one at a time and each starts again at the
// first stage, which resets it.
struct Built {
    // Set by abandon and tested before each later stage runs; only the reset at the start of the
    // next load clears it.
    bool abandoned = false;
    int levelIndex = 0;
    LevelData level;
    std::vector<GunSettings> guns;
    LevelObjects world;
    // Filled in stage 4, once the world exists, and handed to the stage controller in stage 6.
    std::vector<eng::Ref<eng::GameObject>> doors;
    eng::fps::PlayerRig rig;
    eng::Ref<eng::fps::ViewModel> viewModel;  // the gun in the player's hands
    eng::Ref<eng::GameObject> player, playerHead;
    eng::Ref<InputControl> input;
    eng::Ref<InGameController> loadout;
    eng::Ref<CursorLockHide> cursorLock;
    MissionTemplates templates;
    AirTemplates air;
    LevelHelicopterObjects helicopters;
    MissionHud hud;
    eng::Ref<eng::AudioSource> music;
};

// The mission can't be played: back to the menu with no result pending, where the player is told.
// Whatever reported the fault has logged it; the later stages build nothing.
void abandon(eng::Application& app, Built& built, const char* playerMessage = kLevelUnreadableMessage) {
    // The flag only stops later stages. The stage that calls this must return at once itself,
    // hence the "return abandon(...)" form at the call sites.
    built.abandoned = true;
    app.runState<UnplayableMission>().message = playerMessage;
    eng::logMessage("The mission can't be played: back to \"{}\"", kMainSceneName);
    app.prefs().setString("GameStatus", "NONE");
    app.loadScene(kMainSceneName);
}

// Stage 1: the hand-off, the level file and the guns file.
void readMission(eng::Application& app, Built& built, const MissionSceneKind& kind) {
    applyGraphicsQuality(app);
    registerMissionHooks(app);
    setMissionLayers(app);
    std::optional<MissionLevelChoice> choice = kind.chooseLevel(app);
    if (!choice) return abandon(app, built);
    // A path in the choice wins over its name; the name is looked up only when the path is empty.
    std::optional<LevelData> level =
        choice->file.empty() ? readLevel(app, choice->levelName) : readLevelFile(choice->file);
    if (!level)
        return abandon(app, built,
                       !choice->file.empty() || levelFileExists(app, choice->levelName) ? kLevelUnreadableMessage
                                                                                        : kNoLevelMessage);
    // A borrowed level plays as any level: its tutorial belongs to the mission it was made for.
    if (choice->borrowed) level->tutorial = false;
    // Nothing is moved into the shared record until both the level and the guns have been read, so
    // a failure here leaves no half-filled mission behind.
    std::optional<std::vector<GunSettings>> guns = readGunSettings(app);
    if (!guns) return abandon(app, built);
    built.levelIndex = choice->index;
    built.level = std::move(*level);
    built.guns = std::move(*guns);
}

// Stage 2: the level's navigation mesh and static world.
void buildWorld(eng::Application& app, Built& built) {
    // The mesh comes first because it can fail: an abandoned mission then has no world objects to
    // its name.
    if (!loadLevelNavigation(app, built.level, navigationCacheDirectory(app))) return abandon(app, built);
    built.world = buildLevelWorld(app, built.level);
}

// Adds one gun to the rig and records it in `guns`. Launchers and grenades also get a projectile
// template of their own, built from the gun's blast values, and a WeaponLauncher to throw it; guns
// of other kinds are finished after the model is in hand.
void addGun(eng::Application& app, Built& built, const GunSettings& gun,
            std::vector<eng::Ref<eng::fps::Weapon>>& guns) {
    eng::fps::Weapon& weapon = eng::fps::addWeapon(app, built.rig, gun.name);
    applyGunSettings(app, gun, weapon);
    guns.emplace_back(&weapon);
    // The view model must exist before the first gun is added, or the gun is registered without a
    // model in the player's hands.
    if (built.viewModel) built.viewModel->hold(weapon, *heldGunModel(app, gun.name), heldPoseOf(gun.name));
    if (gun.kind != eng::fps::WeaponKind::Launcher && gun.kind != eng::fps::WeaponKind::Grenade) return;

    eng::GameObject* projectile = nullptr;
    if (gun.kind == eng::fps::WeaponKind::Launcher) {
        eng::fps::RocketSettings rocket;
        // The name is derived from the gun's, so each launcher's template can be told apart: a gun
        // called "A" gives "A Rocket".
        rocket.name = gun.name + " Rocket";
        rocket.blastRadius = gun.blastRadius;
        rocket.blastDamage = gun.blastDamage;
        rocket.blastForce = gun.blastForce;
        projectile = &eng::fps::makeRocketTemplate(app, rocket);
    } else {
        eng::fps::GrenadeSettings grenade;
        grenade.name = gun.name + " Throw";
        grenade.blastRadius = gun.blastRadius;
        grenade.blastDamage = gun.blastDamage;
        grenade.blastForce = gun.blastForce;
        // The fuse is the one setting the rocket branch doesn't take from the gun.
        grenade.fuseTime = gun.fuse;
        projectile = &eng::fps::makeGrenadeTemplate(app, grenade);
    }
    auto& launcher = weapon.gameObject().addComponent<eng::fps::WeaponLauncher>();
    launcher.projectile = projectile;
    launcher.speed = gun.speed;
    // Copied after applyGunSettings has run, so the launcher gets the sound the weapon ends up
    // with. A later change to the weapon's sound would have to be repeated here.
    launcher.fireSound = weapon.fireSound;
}

// Stage 3: the player at the level's start, armed with every gun of the mission.
void buildPlayer(eng::Application& app, Built& built) {
    // Position and yaw are read from the level data rather than from a world object.
    eng::fps::PlayerRigSettings settings;
    settings.name = "Player";
    settings.position = built.level.PlayerStartingPoint.position;
    settings.yaw = built.level.PlayerStartingPoint.yaw;
    settings.navigationAgent = true;
    built.rig = eng::fps::buildPlayerRig(app, settings);
    eng::GameObject& player = *built.rig.root;
    player.layer = kPlayerLayer;  // enemy bullets meet this capsule and pass the riflemen's
    built.player = &player;
    // At the eyes, so it follows the stance: the riflemen aim their bullets here.
    built.playerHead = &app.createObject("PlayerHead", built.rig.camera);
    built.viewModel = &eng::fps::addViewModel(app, *built.rig.camera);
    const PlayerSettings chosen = PlayerSettings::read(app.prefs());
    built.rig.view->baseFieldOfView = built.rig.view->fieldOfView = chosen.fieldOfView;
    built.rig.look->invertPitch = chosen.invertLook;

    std::vector<eng::Ref<eng::fps::Weapon>> guns;
    // Guns join the rig in the order of the guns file. The start slot below is instead an index
    // into kMissionGunOrder: a start gun third in that order gives slot 2, and one that isn't
    // listed there leaves the rig's default.
    for (const GunSettings& gun : built.guns) addGun(app, built, gun, guns);
    for (size_t slot = 0; slot < kMissionGunOrder.size(); ++slot)
        if (kMissionGunOrder[slot] == kMissionStartGun) built.rig.order->startSlot = int(slot);
    // Reorders the guns to follow kMissionGunList, whatever order the file has. A listed name
    // without a gun is skipped, so later entries move up. Stage 4 gives out the hit and blast
    // effects over this list, so a new gun needs its name there to receive them.
    std::vector<eng::Ref<eng::fps::Weapon>> listed;
    for (std::string_view name : kMissionGunList)
        for (const auto& gun : guns)
            if (gun->gameObject().name == name) listed.push_back(gun);

    // InputControl comes before InGameController, which takes a reference to it along with the
    // rig's menu and weapon order.
    auto& input = player.addComponent<InputControl>();
    input.Guns = listed;
    input.MovingSound = {SoundBank::of(app).footsteps};
    built.input = &input;
    auto& loadout = player.addComponent<InGameController>();
    loadout.inputcontroller = &input;
    loadout.menucontroller = built.rig.menu;
    loadout.weaponList = built.rig.order;
    built.loadout = &loadout;
    built.cursorLock = &player.addComponent<CursorLockHide>();
    player.addComponent<MissionMinimap>().player = &player;
    player.addComponent<ShotImpactSounds>();
    player.addComponent<FootstepSounds>();
}

// Stage 4: the enemy templates and the level's enemies in their step groups.
void buildEnemies(eng::Application& app, Built& built) {
    eng::GameObject& holder = app.createObject("Templates");
    built.templates = buildMissionTemplates(app, holder);
    // The bullet template may be absent. Its layer is the counterpart of the player's layer set in
    // stage 3, and it is set before any enemy is given the templates.
    if (built.templates.bullet) {
        setLayerRecursively(*built.templates.bullet, kEnemyBulletLayer);
        built.templates.bullet->addComponent<BulletSounds>();
    }
    // Needs the step groups of stage 2 and the head object of stage 3, which is the target the
    // enemies aim at.
    buildLevelActors(app, built.level, built.world, built.templates, *built.playerHead);
    built.doors = buildLevelDoors(built.level, built.world);
    if (built.world.root) buildLevelAnimals(app, built.level, *built.world.root);
    app.createObject("KillCam").addComponent<KillCam>().explosion = built.templates.explosionEffect;
    // The order matters: the air templates are made from the mission templates, and the
    // helicopters take both.
    built.air = buildAirTemplates(app, built.templates);
    built.helicopters = buildLevelHelicopters(app, built.level, built.world, built.templates, built.air, *built.playerHead);

    // The player's bullets strike and his rockets and grenades blow up with the mission's effects.
    for (const eng::Ref<eng::fps::Weapon>& gun : built.input->Guns) {
        if (!gun) continue;
        // Guns that don't throw projectiles carry the hit effects themselves, one for each kind of
        // surface struck. The others need theirs on the projectile instead.
        if (!gun->throwsProjectiles()) {
            gun->impactEffect = built.templates.impactEffect;
            gun->fleshImpactEffect = built.templates.fleshImpactEffect;
            gun->headImpactEffect = built.templates.headImpactEffect;
            gun->sparkImpactEffect = built.templates.sparkImpactEffect;
            continue;
        }
        // The projectile here is the template addGun made, so the blast effect is set on the
        // template, not on a single shot. It couldn't be set there, since the effects are only
        // built in this stage.
        auto* launcher = gun->gameObject().getComponent<eng::fps::WeaponLauncher>();
        // A gun without a launcher, a projectile or an Explosive gives null and is left as it is.
        auto* explosive =
            launcher && launcher->projectile ? launcher->projectile->getComponent<eng::fps::Explosive>() : nullptr;
        if (explosive) explosive->effect = built.templates.explosionEffect;
    }
}

// Stage 5: the HUD with its templates, and the music.
void buildHud(eng::Application& app, Built& built) {
    // The HUD is only created here; its buttons are connected in stage 6, when the controller they
    // act on exists.
    built.hud = buildMissionHud(app);
    auto& music = app.createObject("Musics").addComponent<eng::AudioSource>();
    music.clip = SoundBank::of(app).missionMusic;
    music.loop = true;
    music.playOnAwake = false;  // the mission controller starts it when "Musics" is on
    built.music = &music;

    // Under everything, the sound of the place: the street, the roofs over the city, the wind.
    auto& ambience = app.createObject("Ambience").addComponent<eng::AudioSource>();
    // The choice rests on the stored season and the height of the player's start. This stage is
    // common to all mission scenes, so the desert reads "GPSeason" here too.
    const Ambience place = ambienceFor(app.prefs().getString("GPSeason"), false,
                                      built.level.PlayerStartingPoint.position.y);
    // The enum value is used as an index, so the sound bank's list must keep the order of Ambience
    // and have an entry for each value.
    ambience.clip = SoundBank::of(app).ambiences[size_t(place)];
    ambience.loop = true;
    ambience.volume = kAmbienceVolume;
}

// Stage 6: the two mission controllers, wired to everything above, and the scene's own finish.
void buildControllers(eng::Application& app, Built& built, const MissionSceneKind& kind) {
    eng::GameObject& controllerObject = app.createObject("GamePlayController");
    controllerObject.addComponent<eng::AudioSource>().playOnAwake = false;  // the click
    auto& controller = controllerObject.addComponent<GamePlayController>();
    controller.Musics = built.music;
    controller.click = SoundBank::of(app).click;
    // Ties together the HUD of stage 5 and the input, loadout and rig of stage 3, so it can't move
    // to an earlier stage.
    wireMissionHud(built.hud, controller, *built.input, *built.loadout, built.rig);

    // Keys, mouse and pad press the same HUD buttons a finger does.
    auto& desk = built.player->addComponent<DesktopControls>();
    desk.inputControl = built.input;
    desk.sights = built.rig.sights;
    desk.cursorLock = built.cursorLock;
    desk.SwitchWeaponButton = built.hud.SwitchWeaponButton;
    desk.PauseButton = built.hud.PauseButton;

    auto& stages = app.createObject("Brio_GamePlayController").addComponent<Brio_GamePlayController>();
    // The list has at least 20 entries and grows for a higher index: index 4 gives 20 entries,
    // index 24 gives 25. The running level's index is therefore in range below.
    stages.TotalLevel.resize(size_t(std::max(kLongestSeries, built.levelIndex + 1)));
    for (size_t i = 0; i < stages.TotalLevel.size(); ++i)
        stages.TotalLevel[i].LevelName = "Level " + std::to_string(i + 1);
    // A reference into the vector: resizing TotalLevel after this line would leave it dangling.
    // Only this entry gets real objects; the others keep their numbered names.
    Brio_GamePlayController::Levels& running = stages.TotalLevel[size_t(built.levelIndex)];
    running.LevelName = built.level.LevelName;
    running.Level.CurrentLevel = built.world.root;
    running.Level.PlayerStartingPoint = built.world.playerStart;
    // Enemies and PlayerPosition grow together, so the same index in both means the same step. A
    // step must add to both, even if one value is empty.
    for (const StepObjects& step : built.world.steps) {
        running.Level.Enemies.push_back(step.group);
        running.Level.PlayerPosition.push_back(step.firingPosition);
    }
    running.Level.AutomaticDoorsUsed = built.doors;
    running.Level.specialHeli = built.helicopters.specialHeli;
    running.Level.SkyDiversOfStep = built.helicopters.SkyDiversOfStep;
    running.Level.tutorial = built.level.tutorial;
    stages.Player = built.player;
    // The kit's weapons ride on the player's body, so the body is also the weapons rig.
    stages.Player_AllWeapons = built.player;
    stages.ref_InputControl = built.input;
    stages.ref_GamePlayController = &controller;

    // Runs last so that the scene's own values override what was wired above. The parts are
    // references into this load's objects and are meant for use during the call only.
    if (kind.finish) kind.finish(app, MissionParts{controller, *built.input, *built.player, built.level});
}

}  // namespace

// For example, a store at "saves/prefs.dat" puts the meshes in "saves/navcache".
std::filesystem::path navigationCacheDirectory(eng::Application& app) {
    const MissionFiles& files = app.runState<MissionFiles>();
    if (!files.navCacheDirectory.empty()) return files.navCacheDirectory;
    const std::filesystem::path& store = app.prefs().path();
    if (!store.empty()) return store.parent_path() / "navcache";
    return std::filesystem::temp_directory_path() / "longshot-navcache";
}

std::optional<MissionRef> handOffMission(eng::Application& app) {
    eng::PrefStore& prefs = app.prefs();
    MissionRef mission{prefs.getString("GPSeason"), prefs.getString("GPSeries"), 0};
    // Season and series are joined with no separator: "A" and "B" give the key "AB_Level".
    std::string key = mission.season + mission.series + "_Level";
    // A missing key and a value of the wrong type are caught before getInt, so each fault gets its
    // own message instead of passing for a number.
    if (!prefs.hasKey(key)) {
        eng::logError("The mission has no level to play: the hand-off key \"{}\" is missing", key);
        return std::nullopt;
    }
    if (std::optional<eng::PrefEntry> entry = prefs.entry(key); entry && entry->type != eng::PrefType::Int) {
        eng::logError("The mission has no level to play: \"{}\" holds the {} \"{}\", not a level number", key,
                      eng::prefTypeName(entry->type), entry->value);
        return std::nullopt;
    }
    int number = prefs.getInt(key);
    // Callers use number - 1 as an index, so 0 would become -1 and, cast to size_t, a huge
    // position in the controller's level list.
    if (number <= 0) {
        eng::logError("The mission has no level to play: \"{}\" holds {}, and level numbers start at 1", key, number);
        return std::nullopt;
    }
    mission.number = number;
    return mission;
}

// The definition outlives this call and its stages can run for many loads, so the record and the
// kind are held by shared pointers that the stage functions keep alive.
eng::SceneDef missionScene(MissionSceneKind kind) {
    auto built = std::make_shared<Built>();
    auto shared = std::make_shared<const MissionSceneKind>(std::move(kind));
    // Wraps a build function so that the abandoned flag is read when the stage runs, not when the
    // list is made. The first and last stages are written out because they also need the kind.
    auto stage = [built](void (*build)(eng::Application&, Built&)) {
        return [built, build](eng::Application& app) {
            if (!built->abandoned) build(app, *built);
        };
    };
    eng::SceneDef def;
    def.name = shared->name;
    def.buildIndex = shared->buildIndex;
    def.stages = {
        [built, shared](eng::Application& app) {
            *built = Built{};
            // The reset just before this drops the previous load's references and its abandoned
            // flag; without it, one unplayable mission would block all later loads.
            readMission(app, *built, *shared);
        },
        stage(buildWorld),
        stage(buildPlayer),
        stage(buildEnemies),
        stage(buildHud),
        [built, shared](eng::Application& app) {
            if (!built->abandoned) buildControllers(app, *built, *shared);
        },
    };
    return def;
}

eng::SceneDef gamePlayScene() {
    MissionSceneKind kind;
    kind.name = kGamePlaySceneName;
    kind.buildIndex = kGamePlaySceneIndex;
    kind.chooseLevel = [](eng::Application& app) -> std::optional<MissionLevelChoice> {
        // Checked even when a level file is set directly, because the level's index still comes
        // from the hand-off: mission 7 gives index 6.
        std::optional<MissionRef> mission = handOffMission(app);
        if (!mission) return std::nullopt;
        const std::filesystem::path& direct = app.runState<MissionFiles>().levelFile;
        if (!direct.empty()) return MissionLevelChoice{mission->number - 1, direct.string(), direct, false};
        // The name may be that of another series' level; passing its borrowed flag on is what
        // makes the first stage switch the tutorial off.
        MissionLevel level = missionLevelFor(app, *mission);
        if (level.borrowed)
            eng::logMessage("{} {} {} has no level of its own yet: it plays \"{}\" without the tutorial",
                            mission->season, mission->series, mission->number, level.name);
        return MissionLevelChoice{mission->number - 1, level.name, {}, level.borrowed};
    };
    // The season's look over the level, with its snow around the player.
    kind.finish = [](eng::Application& app, const MissionParts& parts) {
        // Created in finish, when the level and the player the snow is made for already exist.
        auto& scenery = app.createObject("SceneManager1").addComponent<SceneManager1>();
        scenery.timeOfDay = parts.level.timeOfDay;
        scenery.SnowEffect = &makeSnowEffect(app, parts.player);
    };
    return missionScene(std::move(kind));
}

}  // namespace game
