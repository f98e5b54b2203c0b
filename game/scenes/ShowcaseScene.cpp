#include "game/scenes/ShowcaseScene.hpp"

#include <memory>
#include <string>

#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/render/ShapeRenderer.hpp"
#include "engine/render/Shapes.hpp"
#include "game/mission/GunSettings.hpp"
#include "game/player/Switcher.hpp"
#include "game/scenes/MainScene.hpp"
#include "game/scenes/WidgetBuilders.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

using eng::GameObject;
using eng::Vec3;
using eng::Vec4;

constexpr Vec4 kSteel{0.22f, 0.23f, 0.25f, 1};
constexpr Vec4 kDark{0.1f, 0.1f, 0.11f, 1};
constexpr Vec4 kWood{0.45f, 0.28f, 0.15f, 1};
constexpr Vec4 kOlive{0.3f, 0.34f, 0.22f, 1};
const Vec3 kGunPlace{0, -0.05f, 1.1f};  // in front of the camera

std::shared_ptr<const eng::Mesh> box(Vec3 size) { return std::make_shared<const eng::Mesh>(eng::makeBox(size)); }
// A cylinder lying along x (barrels, tubes, scopes).
std::shared_ptr<const eng::Mesh> tube(float radius, float length) {
    return std::make_shared<const eng::Mesh>(eng::makeCylinder(radius, length, 16));
}

GameObject& part(eng::Application& app, GameObject& gun, const char* name, Vec3 at, std::shared_ptr<const eng::Mesh> mesh,
                 Vec4 color, const char* material = "metal", float rollDegrees = 0) {
    GameObject& obj = app.createObject(name, &gun);
    obj.transform().setLocalPosition(at);
    obj.transform().setLocalEulerAngles({0, 0, rollDegrees});
    obj.addComponent<eng::ShapeRenderer>(std::move(mesh), color, material);
    return obj;
}
GameObject& barrel(eng::Application& app, GameObject& gun, const char* name, Vec3 at, float radius, float length,
                   Vec4 color = kDark) {
    return part(app, gun, name, at, tube(radius, length), color, "metal", 90);
}

// Each gun's low-poly model, muzzle towards +x, about 0.1 m around its grip.
void buildModel(eng::Application& app, GameObject& gun, std::string_view name) {
    if (name == "M1911") {
        part(app, gun, "Slide", {0.03f, 0.04f, 0}, box({0.21f, 0.045f, 0.03f}), kSteel);
        part(app, gun, "Grip", {-0.04f, -0.03f, 0}, box({0.05f, 0.12f, 0.032f}), kWood, "wood", -12);
    } else if (name == "RPG") {
        barrel(app, gun, "Tube", {0.1f, 0.05f, 0}, 0.045f, 1.0f, kOlive);
        part(app, gun, "Warhead", {0.66f, 0.05f, 0}, std::make_shared<const eng::Mesh>(eng::makeCone(0.07f, 0.3f, 16)),
             kOlive, "", -90);
        part(app, gun, "Grip", {0, -0.05f, 0}, box({0.04f, 0.12f, 0.03f}), kDark);
        part(app, gun, "Sight", {0.1f, 0.12f, 0}, box({0.06f, 0.06f, 0.02f}), kDark);
    } else if (name == "MP5" || name == "M4") {
        const bool rifle = name == "M4";
        const float length = rifle ? 0.5f : 0.36f;
        part(app, gun, "Receiver", {0.08f, 0.03f, 0}, box({length, 0.08f, 0.05f}), kDark);
        barrel(app, gun, "Barrel", {0.08f + length / 2 + 0.1f, 0.04f, 0}, 0.012f, 0.2f);
        part(app, gun, "Magazine", {0.12f, -0.07f, 0}, box({0.05f, 0.14f, 0.03f}), kSteel, "metal", rifle ? 10 : 4);
        part(app, gun, "Grip", {-0.04f, -0.05f, 0}, box({0.04f, 0.1f, 0.035f}), kDark, "", -15);
        part(app, gun, "Stock", {-0.22f, 0.02f, 0}, box({0.22f, 0.06f, 0.035f}), kDark);
        if (rifle) part(app, gun, "Handle", {0.08f, 0.1f, 0}, box({0.14f, 0.04f, 0.02f}), kDark);
    } else if (name == "Shotgun") {
        barrel(app, gun, "Barrel", {0.3f, 0.05f, 0}, 0.018f, 0.7f);
        part(app, gun, "Pump", {0.32f, 0.01f, 0}, box({0.18f, 0.045f, 0.045f}), kWood, "wood");
        part(app, gun, "Receiver", {-0.02f, 0.03f, 0}, box({0.18f, 0.07f, 0.05f}), kSteel);
        part(app, gun, "Stock", {-0.26f, 0.0f, 0}, box({0.32f, 0.08f, 0.04f}), kWood, "wood", 6);
    } else if (name == "Sniper" || name == "MK 11") {
        const bool bolt = name == "Sniper";
        barrel(app, gun, "Barrel", {0.42f, 0.05f, 0}, 0.013f, bolt ? 0.6f : 0.5f);
        part(app, gun, "Body", {0.02f, 0.03f, 0}, box({0.5f, 0.07f, 0.05f}), bolt ? kOlive : kDark, bolt ? "" : "metal");
        barrel(app, gun, "Scope", {0.04f, 0.12f, 0}, 0.028f, 0.32f, kDark);
        part(app, gun, "Stock", {-0.32f, 0.0f, 0}, box({0.26f, 0.09f, 0.045f}), bolt ? kOlive : kDark, "", 4);
        if (!bolt) part(app, gun, "Magazine", {0.06f, -0.06f, 0}, box({0.06f, 0.1f, 0.03f}), kSteel);
    } else {  // the grenade
        part(app, gun, "Body", {0, 0, 0}, std::make_shared<const eng::Mesh>(eng::makeSphere(0.05f, 16, 10)), kOlive, "");
        part(app, gun, "Lever", {0.02f, 0.055f, 0}, box({0.07f, 0.012f, 0.02f}), kSteel);
    }
}

GunSound soundOf(std::string_view name) {
    if (name == "RPG") return GunSound::RocketLaunch;
    if (name == "Shotgun") return GunSound::Shotgun;
    if (name == "Sniper" || name == "MK 11") return GunSound::Sniper;
    if (name == "MP5" || name == "M4") return GunSound::Rifle;
    return GunSound::Pistol;
}

eng::ui::Text& overlayText(eng::Application& app, const std::string& name, GameObject& canvas, eng::Vec2 anchor,
                           eng::Vec2 position, std::string text) {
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
    table.transform().setLocalPosition({0, -0.45f, 1.6f});
    table.addComponent<eng::ShapeRenderer>(box({3, 0.05f, 2}), Vec4{0.3f, 0.27f, 0.24f, 1}, "wood");

    GameObject& switcherObject = app.createObject("Switcher");
    auto& switcher = switcherObject.addComponent<Switcher>();
    for (std::string_view name : kMissionGunList) {
        GameObject& gun = app.createObject(std::string(name));
        gun.transform().setLocalPosition(kGunPlace);
        buildModel(app, gun, name);
        gun.addComponent<eng::AudioSource>().playOnAwake = false;
        auto& animation = gun.addComponent<WeaponAnimation>();
        animation.fireSound = sounds.gunShots[size_t(soundOf(name))];
        animation.reloadSound = sounds.reload;
        switcher.weapons.push_back(&gun);
    }

    GameObject& canvas = makeCanvas(app, "Canvas");
    switcher.WeaponLabel = &overlayText(app, "WeaponLabel", canvas, {0, 0}, {5, 5}, "");
    const char* help[] = {"1 - Previous Weapon", "2 - Next Weapon", "LMB - Play Fire Animation", "R - Play Reload Animation"};
    for (int i = 0; i < 4; ++i)
        overlayText(app, "Help " + std::to_string(i + 1), canvas, {1, 0}, {-205, 5.f + 20.f * i}, help[i]);
    canvas.addComponent<ShowcaseExit>();
}

}  // namespace game
