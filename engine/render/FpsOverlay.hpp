#pragma once
// The first-person overlay: what the player's kit shows over the 3D view — the crosshair, the hit
// marker, the damage marks (which way the latest hits came from), the sniper scope (a full-screen reticle, black outside its lens, with the zoom level), a
// small status panel (health, ammunition, the drawn weapon's name) and the minimap with its markers.
//
// fpsOverlay() reads the kit and the minimap into plain data in window pixels, laid out from the
// 1280 x 720 reference like the canvases; the window paints it (UiRenderer) under the widget layer, so
// menus and pop-ups cover it. Nothing is shown without an active player camera, and nothing of the
// player while the view is not the player's (no kit parts around the camera).

#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/render/RenderView.hpp"

namespace eng {

// What the overlay shows; a run-state switchboard the game may change. The status panel is off at
// first: the mission's HUD shows health, rounds and the gun's name on widgets of its own; a scene
// without them (a shooting range, a test) turns it on.
struct FpsOverlaySettings {
    bool crosshair = true;
    bool hitMarker = true;
    bool scope = true;
    bool status = false;
    bool minimap = true;
    bool damageDirection = true;
};

struct FpsOverlay {
    bool present = false;  // a player view to draw over
    Vec2 windowSize{1280, 720};
    Vec2 centre{640, 360};
    float scale = 1;       // reference units to pixels

    bool crosshair = false;
    float crosshairGap = 6;  // pixels from the centre to each arm; wider for a wider spread
    bool hitMarker = false;

    // One mark per recent hit whose origin is known, on a ring around the centre: `bearing` degrees
    // clockwise from straight ahead (90: from the right, ±180: from behind), fading out with age.
    struct DamageMark {
        float bearing;
        float alpha;
    };
    std::vector<DamageMark> damageMarks;
    float damageRingRadius = 0;  // pixels

    bool scoped = false;
    float lensRadius = 0;     // pixels
    int zoomLevel = 0;        // 0-based
    int zoomLevelCount = 0;
    float magnification = 1;  // the view's, as it eases

    bool status = false;
    float health = 0, maxHealth = 0;
    std::string weaponName;
    int ammoInClip = 0, reserveAmmo = 0;
    bool reloading = false;

    struct Blip {
        Vec2 pixel;      // where the marker is drawn
        float radius;    // pixels
        Vec4 color;
        bool atEdge;     // beyond the map's range: held on its rim
    };
    bool minimap = false;
    Vec2 minimapCentre{0, 0};
    float minimapRadius = 0;
    std::vector<Blip> blips;
};

// Reference layout (units of the 1280 x 720 screen).
namespace overlay {
inline constexpr float kLensRadius = 0.46f;      // of the window's height
inline constexpr float kCrosshairGap = 6;        // at no spread
inline constexpr float kGapPerDegree = 5;        // wider per degree of spread
inline constexpr float kMinimapRadius = 80;
inline constexpr Vec2 kMinimapFromTopRight{110, 160};  // its centre, from the top-right corner
inline constexpr float kDamageRingRadius = 150;
inline constexpr float kDamageMarkSeconds = 1.8f;  // a mark's life, game time
inline constexpr float kDamageMarkHold = 0.5f;     // at full strength before it fades
}  // namespace overlay

// Which way a hit from `source` came, seen from a view at `viewPosition` looking along `viewForward`:
// degrees clockwise from straight ahead on the ground plane, in (-180, 180]. Height does not count (a
// shot from a roof ahead is ahead); a source straight above or below, or a view looking straight down,
// reads as ahead.
float damageBearing(const Vec3& viewPosition, const Vec3& viewForward, const Vec3& source);
// A mark's strength `age` seconds after its hit: 1 while held, then down to 0 at the end of its life.
float damageMarkAlpha(double age);

FpsOverlay fpsOverlay(Application& app, const RenderView& view);

}  // namespace eng
