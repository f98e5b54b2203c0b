#include "game/scenes/MenuBackdrop.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/fpskit/PlayerCamera.hpp"
#include "engine/physics/Collider.hpp"
#include "game/level/LevelReader.hpp"
#include "game/level/LevelWorld.hpp"
#include "game/services/SoundBank.hpp"

namespace game {

namespace {

constexpr float kTau = 6.2831853f;
constexpr float kRiseMetres = 1.5f;       // the eye's rise and fall during one sway
constexpr float kFocusShare = 0.35f;      // the focus sways this share of the eye's sway
constexpr float kEyeHeight = 14;          // above the buildings' mid-height
constexpr float kEyeDistance = 90;        // south of the buildings' centre: the rivers lie south
// The camera aims low and short of the buildings, so they stand above the menu's buttons and the
// quay and the river lie below them.
constexpr float kAimDrop = 5;
constexpr float kAimNearer = 12;
constexpr float kTallShare = 0.6f;
constexpr float kFieldOfView = 48;
constexpr float kHumVolume = 0.25f;
// The camera drifts a few centimetres a frame: the city is drawn every third frame and shown again in
// between, so the menu costs little more than its buttons.
constexpr int kRedrawEvery = 3;

// The middle of the level's tall buildings (those at least 0.6 of the tallest) at half their height:
// what the camera looks at. Sheds and boats do not draw the eye away from the skyline.
eng::Vec3 buildingsCentre(const LevelData& level) {
    float tallest = 0;
    for (const GeometryPiece& piece : level.geometry)
        if (piece.kind == PieceKind::Building) tallest = std::max(tallest, piece.size.y);
    eng::Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const GeometryPiece& piece : level.geometry) {
        if (piece.kind != PieceKind::Building || piece.size.y < kTallShare * tallest) continue;
        low = glm::min(low, piece.position - eng::Vec3(piece.size.x, 0, piece.size.z) * 0.5f);
        high = glm::max(high, piece.position + eng::Vec3(piece.size.x * 0.5f, piece.size.y, piece.size.z * 0.5f));
    }
    if (low.x > high.x) return level.PlayerStartingPoint.position;
    return (low + high) * 0.5f;
}

// The backdrop's level, read once a run: the menu is built again at every visit, the file is not.
struct BackdropLevel {
    int index = -1;
    std::optional<LevelData> level;
};

const std::optional<LevelData>& backdropLevel(eng::Application& app, int levelIndex) {
    BackdropLevel& kept = app.runState<BackdropLevel>();
    if (kept.index != levelIndex) {
        kept.level = readLevel(app, levelNameFor(levelIndex));
        kept.index = levelIndex;
    }
    return kept.level;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The look

SkyLook SkyLook::of(const eng::RenderSettings& s) {
    return {s.skyZenithColor, s.skyHorizonColor, s.groundColor, s.sunDirection, s.sunColor, s.sunIntensity,
            s.ambientColor,   s.ambientIntensity, s.fogColor,   s.fogStart,     s.fogEnd};
}

void SkyLook::applyTo(eng::RenderSettings& s) const {
    s.skyZenithColor = skyZenithColor;
    s.skyHorizonColor = skyHorizonColor;
    s.groundColor = groundColor;
    s.sunDirection = sunDirection;
    s.sunColor = sunColor;
    s.sunIntensity = sunIntensity;
    s.ambientColor = ambientColor;
    s.ambientIntensity = ambientIntensity;
    s.fogColor = fogColor;
    s.fogStart = fogStart;
    s.fogEnd = fogEnd;
}

SkyLook duskLook() {
    SkyLook d;
    d.skyZenithColor = {0.16f, 0.17f, 0.38f};
    d.skyHorizonColor = {0.98f, 0.56f, 0.30f};
    d.groundColor = {0.20f, 0.16f, 0.16f};
    // The sun low in the west-south-west, light travelling east and a little north.
    d.sunDirection = glm::normalize(eng::Vec3{0.85f, -0.36f, 0.38f});
    d.sunColor = {1.0f, 0.62f, 0.38f};
    d.sunIntensity = 1.2f;
    d.ambientColor = {0.40f, 0.36f, 0.52f};
    d.ambientIntensity = 0.85f;
    d.fogColor = {0.78f, 0.52f, 0.42f};
    d.fogStart = 70;
    d.fogEnd = 420;
    return d;
}

void MenuBackdropLook::Awake() {
    eng::RenderSettings& settings = app().runState<eng::RenderSettings>();
    saved_ = SkyLook::of(settings);
    duskLook().applyTo(settings);
}

// Field by field: whatever another scene set since (its own sky, say) stays.
void MenuBackdropLook::OnDestroy() {
    if (!saved_) return;
    eng::RenderSettings& now = app().runState<eng::RenderSettings>();
    const SkyLook dusk = duskLook();
    const SkyLook& was = *saved_;
    auto giveBack = [](auto& field, const auto& mine, const auto& before) {
        if (field == mine) field = before;
    };
    giveBack(now.skyZenithColor, dusk.skyZenithColor, was.skyZenithColor);
    giveBack(now.skyHorizonColor, dusk.skyHorizonColor, was.skyHorizonColor);
    giveBack(now.groundColor, dusk.groundColor, was.groundColor);
    giveBack(now.sunDirection, dusk.sunDirection, was.sunDirection);
    giveBack(now.sunColor, dusk.sunColor, was.sunColor);
    giveBack(now.sunIntensity, dusk.sunIntensity, was.sunIntensity);
    giveBack(now.ambientColor, dusk.ambientColor, was.ambientColor);
    giveBack(now.ambientIntensity, dusk.ambientIntensity, was.ambientIntensity);
    giveBack(now.fogColor, dusk.fogColor, was.fogColor);
    giveBack(now.fogStart, dusk.fogStart, was.fogStart);
    giveBack(now.fogEnd, dusk.fogEnd, was.fogEnd);
    saved_.reset();
}

// ---------------------------------------------------------------------------------------------------
// The camera

eng::Vec3 MenuBackdropCamera::eyeAt(double seconds) const {
    const float phase = kTau * float(std::fmod(seconds, double(kPeriodSeconds)) / kPeriodSeconds);
    return eye + right * (swayMetres * std::sin(phase)) + eng::kUp * (kRiseMetres * std::sin(2 * phase));
}

eng::Vec3 MenuBackdropCamera::focusAt(double seconds) const {
    const float phase = kTau * float(std::fmod(seconds, double(kPeriodSeconds)) / kPeriodSeconds);
    return focus + right * (swayMetres * kFocusShare * std::sin(phase));
}

void MenuBackdropCamera::place(double seconds) {
    const eng::Vec3 at = eyeAt(seconds);
    transform().setPosition(at);
    transform().setRotation(eng::lookRotation(focusAt(seconds) - at));
}

void MenuBackdropCamera::Start() {
    startedAt_ = time().unscaledTime;
    place(0);
}

void MenuBackdropCamera::LateUpdate() { place(time().unscaledTime - startedAt_); }

// ---------------------------------------------------------------------------------------------------

void buildMenuBackdrop(eng::Application& app, int levelIndex) {
    eng::GameObject& root = app.createObject("MenuBackdrop");
    root.addComponent<MenuBackdropLook>();
    // The city's hum under the menu's music.
    auto& hum = root.addComponent<eng::AudioSource>();
    hum.clip = SoundBank::of(app).ambiences[size_t(Ambience::City)];
    hum.loop = true;
    hum.volume = kHumVolume;

    eng::GameObject& cameraObject = app.createObject("MenuCamera", &root);
    auto& camera = cameraObject.addComponent<eng::fps::PlayerCamera>();
    camera.baseFieldOfView = camera.fieldOfView = kFieldOfView;
    camera.nearClip = 0.5f;  // nothing stands near this camera: depth precision goes to the far city
    camera.redrawEvery = kRedrawEvery;
    auto& drift = cameraObject.addComponent<MenuBackdropCamera>();

    const std::optional<LevelData>& level = backdropLevel(app, levelIndex);
    if (!level) {
        eng::logWarning("The menu's backdrop has no level to show: the sky alone");
        return;
    }
    buildLevelWorld(app, *level, &root);
    // Only seen: nothing here collides, so the physics has none of it to keep.
    for (eng::Collider* collider : root.getComponentsInChildren<eng::Collider>()) app.destroy(*collider);
    const eng::Vec3 buildings = buildingsCentre(*level);
    drift.eye = buildings + eng::Vec3(0, kEyeHeight, -kEyeDistance);
    drift.focus = buildings + eng::Vec3(0, -kAimDrop, -kAimNearer);
}

}  // namespace game
