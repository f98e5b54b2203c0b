/*
 * Sets up the weapon showcase: a camera, a backdrop and table, one object per mission gun, and a
 * text overlay. Each gun gets its model, an audio source and a WeaponAnimation with its sounds,
 * and is then added to the Switcher's list, which steps through them. The Switcher also receives
 * the label for the gun's name, while a small component on the canvas watches for Escape.
 */
#include "game/scenes/ShowcaseScene.hpp"

#include <memory>
#include <string>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/render/Model.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"
#include "game/mission/GunSettings.hpp"
#include "game/player/Switcher.hpp"
#include "game/scenes/GunModels.hpp"
#include "game/scenes/MainScene.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;

const Vec3 kGunPlace{0, -0.05f, 1.1f};  // in front of the camera

std::shared_ptr<const eng::Mesh> box(Vec3 size) { return std::make_shared<const eng::Mesh>(eng::makeBox(size)); }

// The gun's model, the same the player holds and the gun store shows, turned to be seen from its right
// side with its muzzle towards +x (the way the showcase's animation moves it) and centred on the gun's
// object.
void buildModel(eng::Application& app, GameObject& gun, std::string_view name) {
    const std::shared_ptr<const eng::Model> model = gunModel(app, name);
    GameObject& shown = eng::instantiateModel(app, *model, gun, "Model");
    const eng::Quat turn = eng::eulerToQuat({0, 90, 0});
    shown.transform().setLocalRotation(turn);
    // The position is applied after the rotation, so the centre has to be turned before it is
    // negated. A model centred at (0, 0, 0.2) has its centre turned to (0.2, 0, 0), and the offset
    // (-0.2, 0, 0) brings it back to the gun's origin.
    shown.transform().setLocalPosition(-(turn * model->bounds().centre()));
}

GunSound soundOf(std::string_view name) {
    // Compares exact names. A name without a line here, such as "M1911", falls through to the
    // pistol sound, so a new gun needs its own line unless that suits it.
    if (name == "RPG") return GunSound::RocketLaunch;
    if (name == "Shotgun") return GunSound::Shotgun;
    if (name == "Sniper" || name == "MK 11") return GunSound::Sniper;
    if (name == "MP5" || name == "M4") return GunSound::Rifle;
    return GunSound::Pistol;
}

eng::ui::Text& overlayText(eng::Application& app, const std::string& name, GameObject& canvas, eng::Vec2 anchor,
                           eng::Vec2 position, std::string text) {
    // The box is 500 wide whatever the text. A help line that starts 205 left of the right edge
    // therefore reaches past the screen, which does no harm while the text itself is short.
    auto& label = makeText(app, name, canvas, Layout::anchored(anchor, position, {500, 20}), std::move(text), 16);
    label.alignment = eng::ui::TextAlign::UpperLeft;
    auto* rect = label.gameObject().getComponent<eng::ui::RectTransform>();
    rect->pivot = {0, 0};  // x, y name the label's top-left corner
    return label;
}

// Escape goes back to the menu.
class ShowcaseExit : public eng::Component {
public:
    void Update() override {
        // getKeyDown reacts to the press and not to a held key, so one press asks for the scene
        // once.
        if (input().getKeyDown("Escape")) app().loadScene(kMainSceneName);
    }
};

}  // namespace

void buildShowcaseScene(eng::Application& app) {
    const SoundBank& sounds = SoundBank::of(app);
    GameObject& camera = app.createObject("ShowcaseCamera");
    camera.addComponent<eng::fps::PlayerCamera>().fieldOfView = 40;
    camera.addComponent<eng::AudioListener>();

    GameObject& backdrop = app.createObject("Backdrop");
    backdrop.transform().setLocalPosition({0, 0, 4});
    backdrop.addComponent<eng::ShapeRenderer>(box({12, 8, 0.1f}), Vec4{0.16f, 0.18f, 0.2f, 1});
    GameObject& table = app.createObject("Table");
    // The table top lies at -0.425, well under the guns at -0.05, so they float clear of it.
    table.transform().setLocalPosition({0, -0.45f, 1.6f});
    table.addComponent<eng::ShapeRenderer>(box({3, 0.05f, 2}), Vec4{0.3f, 0.27f, 0.24f, 1}, "wood");

    GameObject& switcherObject = app.createObject("Switcher");
    auto& switcher = switcherObject.addComponent<Switcher>();
    for (std::string_view name : kMissionGunList) {
        GameObject& gun = app.createObject(std::string(name));
        // The guns share one spot, so the scene depends on the Switcher to show a single one at a
        // time.
        gun.transform().setLocalPosition(kGunPlace);
        buildModel(app, gun, name);
        // Without this the guns' sources could sound as soon as the scene starts.
        gun.addComponent<eng::AudioSource>().playOnAwake = false;
        auto& animation = gun.addComponent<WeaponAnimation>();
        // The enum's value is the index, so the bank's gunShots must keep the order of GunSound.
        animation.fireSound = sounds.gunShots[size_t(soundOf(name))];
        animation.reloadSound = sounds.reload;
        // The list follows kMissionGunList, which thereby sets the order of stepping.
        switcher.weapons.push_back(&gun);
    }

    GameObject& canvas = makeCanvas(app, "Canvas");
    switcher.WeaponLabel = &overlayText(app, "WeaponLabel", canvas, {0, 0}, {5, 5}, "");
    const char* help[] = {"1 - Previous Weapon", "2 - Next Weapon", "LMB - Play Fire Animation", "R - Play Reload Animation"};
    // The 4 repeats the length of help and has to change with it. The lines stand at y = 5, 25, 45
    // and 65.
    for (int i = 0; i < 4; ++i)
        overlayText(app, "Help " + std::to_string(i + 1), canvas, {1, 0}, {-205, 5.f + 20.f * i}, help[i]);
    canvas.addComponent<ShowcaseExit>();
}

}  // namespace game
