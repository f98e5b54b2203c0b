#pragma once
// The 3D scene in the window: every active, enabled ShapeRenderer lit by the sun and the ambient
// light, with the sun's shadows, distance fog and a sky, from the scene's camera; characters bent into
// their animators' poses; particle effects (impact puffs, explosions, fire, smoke) as camera-facing
// sprites; the muzzle flash and the tracers of each recent shot (ShotTrails). How it looks comes from the run's
// RenderSettings. Needs a current GL 3.3 context; draws into the bound framebuffer.

#include <memory>

#include "engine/core/Application.hpp"
#include "engine/render/RenderSettings.hpp"
#include "engine/render/RenderView.hpp"

namespace eng {

// What the last draw held, for tests and the frame-time benchmark.
struct SceneDrawStats {
    int shapes = 0;       // shapes drawn
    int posedShapes = 0;  // of which bent by a character's pose
    int culledShapes = 0; // left out: outside the view
    int particles = 0;
    int beams = 0;        // tracers
    int flashes = 0;      // muzzle flashes drawn as sprites (a gun held in view shows its own)
    int heldShapes = 0;   // shapes of the view model (the gun in the player's hands)
    bool shadows = false;
};

class SceneRenderer {
public:
    // Compiles the shaders; throws std::runtime_error when the driver refuses them.
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears to the sky and draws the scene of `app` from `view` (without a camera: the sky alone).
    void draw(Application& app, const RenderView& view);
    const SceneDrawStats& stats() const { return stats_; }

private:
    struct Gpu;
    struct Pass;
    // The passes of one draw, in order (SceneRenderer.cpp).
    void collectShapes(Application& app, const Pass& pass);
    void drawShadowMap(Pass& pass);
    void drawShapes(const Pass& pass);
    void drawScenery(const Pass& pass);
    void drawSky(const Pass& pass);
    void drawSeeThrough(const Pass& pass);
    void collectSprites(Application& app, const Pass& pass);
    void drawSprites(const Pass& pass);
    void drawHeld(Application& app, const Pass& pass);

    std::unique_ptr<Gpu> gpu_;
    SceneDrawStats stats_;
};

}  // namespace eng
