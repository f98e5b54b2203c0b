#pragma once
// The menu scene's backdrop: a mission level seen at dusk behind the menu screens, the camera drifting
// slowly along the river bank. The level is built from its file as the mission builds it (its look
// only: no actors, no navigation), so it shows whatever detail the level world gains.
//
// The dusk is the scene's look while the backdrop lives; when the menu goes, every setting it changed
// and nobody has changed since goes back to what it was, so a mission keeps its own sky.

#include <optional>

#include "engine/core/Application.hpp"
#include "engine/render/RenderSettings.hpp"

namespace game {

// The parts of the scene's look the dusk sets.
struct SkyLook {
    eng::Vec3 skyZenithColor, skyHorizonColor, groundColor;
    eng::Vec3 sunDirection, sunColor;
    float sunIntensity;
    eng::Vec3 ambientColor;
    float ambientIntensity;
    eng::Vec3 fogColor;
    float fogStart, fogEnd;

    static SkyLook of(const eng::RenderSettings& settings);
    void applyTo(eng::RenderSettings& settings) const;
};

// Low sun in the west, an orange horizon under a violet sky, a warm haze.
SkyLook duskLook();

// The camera's slow drift: a sway along `right` with a gentle rise and fall, always looking at `focus`.
class MenuBackdropCamera : public eng::Component {
public:
    static constexpr float kPeriodSeconds = 80;  // one sway there and back

    eng::Vec3 eye{0, 20, -80};    // the middle of the sway
    eng::Vec3 focus{0, 8, 20};
    eng::Vec3 right{1, 0, 0};
    float swayMetres = 22;

    void Start() override;
    void LateUpdate() override;  // in real time: pop-ups that stop the game do not stop the view

    // Where the camera stands and what it looks at, `seconds` into the drift.
    eng::Vec3 eyeAt(double seconds) const;
    eng::Vec3 focusAt(double seconds) const;

private:
    void place(double seconds);
    double startedAt_ = 0;
};

// Applies the dusk while enabled and gives back, on destroy, what it took (see above).
class MenuBackdropLook : public eng::Component {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<SkyLook> saved_;
};

// The level shown behind the menus: the second mission's (the Broomielaw at the river).
inline constexpr int kMenuBackdropLevelIndex = 1;

// Builds "MenuBackdrop" (the level, the camera "MenuCamera", the look) into the scene being built.
// Without a readable level file it builds only the look and the camera over the sky, and logs why.
void buildMenuBackdrop(eng::Application& app, int levelIndex = kMenuBackdropLevelIndex);

}  // namespace game
