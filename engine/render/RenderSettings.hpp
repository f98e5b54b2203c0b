#pragma once
// How the scene looks: the sky, the sun, the ambient light, the fog and the materials' textures. The
// game's code sets these (a season's scenery, a level's weather) through app.runState<RenderSettings>();
// the window's renderer reads them every frame. Headless runs keep them as plain data.

#include <map>
#include <string>

#include "engine/core/Math.hpp"

namespace eng {

// A material's look: a procedural texture over the shape's own colour.
enum class MaterialPattern {
    Plain,   // the colour alone
    Noise,   // soft blotches (ground, foliage, cloth)
    Stripes, // planks along one axis (wood)
    Bricks,  // courses of bricks (walls)
    Checker, // tiles
    Windows, // rows of window panes on the walls, plain roofs (far blocks)
    Water,   // moving ripples that mirror the sky
};

struct MaterialTexture {
    MaterialPattern pattern = MaterialPattern::Plain;
    float scale = 1;        // pattern cells per world unit
    float contrast = 0.15f; // how far the pattern darkens the colour, 0..1
    float shininess = 0;    // 0 matte, up to 1 for polished metal
    float emissive = 0;     // 1: shows its own colour whatever the light (a muzzle flash), 0: lit
    // The colour the material's shapes are drawn towards, by tint.w (0 keeps their own colour, 1 is
    // the tint alone): how a season's snow or leaves cover a level's ground.
    Vec4 tint{1, 1, 1, 0};
};

// A shape's colour under its material's tint.
inline Vec4 tintedColor(const Vec4& color, const MaterialTexture& material) {
    const float t = material.tint.w;
    return {color.x + (material.tint.x - color.x) * t, color.y + (material.tint.y - color.y) * t,
            color.z + (material.tint.z - color.z) * t, color.w};
}

struct RenderSettings {
    // The sky: a gradient from the horizon to the zenith, and the sun's disc in it.
    Vec3 skyZenithColor{0.32f, 0.52f, 0.82f};
    Vec3 skyHorizonColor{0.72f, 0.82f, 0.92f};
    Vec3 groundColor{0.36f, 0.34f, 0.30f};  // below the horizon, where no geometry covers it

    // The sun: a directional light. `sunDirection` points from the sun towards the scene.
    Vec3 sunDirection{-0.35f, -0.8f, 0.5f};
    Vec3 sunColor{1.0f, 0.95f, 0.85f};
    float sunIntensity = 1.0f;
    bool shadows = true;  // the sun's shadow map

    Vec3 ambientColor{0.42f, 0.46f, 0.52f};
    float ambientIntensity = 1.0f;

    // Distance fog, linear from `fogStart` to `fogEnd` (world units), towards `fogColor`.
    bool fog = true;
    Vec3 fogColor{0.70f, 0.78f, 0.86f};
    float fogStart = 60;
    float fogEnd = 450;

    // Clouds: the share of the sky they cover (0 a clear sky, 1 overcast) and how fast they drift (m/s).
    float cloudCover = 0.45f;
    float cloudDrift = 3;

    // Snow lying on every face that looks up (roofs, ground, tops of walls), 0 none to 1 all white.
    float snowCover = 0;
    Vec3 snowColor{0.94f, 0.96f, 1.0f};

    // The graphics quality's share (the game sets these from the player's choice): samples per pixel
    // of the frame (0: none; the window's own setting caps it) and how far the scene is drawn, in
    // metres (the fog closes in before it).
    int multisampling = 4;
    float drawDistance = 2000;

    // Textures by ShapeRenderer::material; a material not listed is drawn plain.
    std::map<std::string, MaterialTexture, std::less<>> materials = defaultMaterials();

    static std::map<std::string, MaterialTexture, std::less<>> defaultMaterials() {
        return {
            {"ground", {MaterialPattern::Noise, 0.35f, 0.22f, 0}},
            {"grass", {MaterialPattern::Noise, 0.6f, 0.25f, 0}},
            {"foliage", {MaterialPattern::Noise, 1.5f, 0.3f, 0}},
            {"sand", {MaterialPattern::Noise, 0.5f, 0.12f, 0}},
            {"sandstone", {MaterialPattern::Bricks, 1.2f, 0.28f, 0}},
            {"snow", {MaterialPattern::Noise, 0.4f, 0.06f, 0.1f}},
            {"rock", {MaterialPattern::Noise, 0.8f, 0.3f, 0.05f}},
            {"concrete", {MaterialPattern::Noise, 1.2f, 0.12f, 0}},
            {"brick", {MaterialPattern::Bricks, 2.5f, 0.35f, 0}},
            {"wood", {MaterialPattern::Stripes, 6.f, 0.25f, 0.05f}},
            {"metal", {MaterialPattern::Plain, 1.f, 0.f, 0.7f}},
            {"glass", {MaterialPattern::Plain, 1.f, 0.f, 1.f}},
            {"cloth", {MaterialPattern::Noise, 8.f, 0.12f, 0}},
            {"skin", {MaterialPattern::Plain, 1.f, 0.f, 0.15f}},
            {"rubber", {MaterialPattern::Plain, 1.f, 0.f, 0.1f}},
            {"tiles", {MaterialPattern::Checker, 1.f, 0.15f, 0.2f}},
            {"kit", {MaterialPattern::Noise, 10.f, 0.1f, 0.3f}},  // a soldier's arms and gun
            {"asphalt", {MaterialPattern::Noise, 1.4f, 0.2f, 0}},
            {"facade", {MaterialPattern::Plain, 1.f, 0.f, 0.3f}},    // a building's windows and ledges
            {"skyline", {MaterialPattern::Windows, 1.f / 3.2f, 0.85f, 0}},
            {"water", {MaterialPattern::Water, 0.35f, 0.f, 0.8f}},
            {"glow", {MaterialPattern::Plain, 1.f, 0.f, 0.f, 1.f}},
        };
    }
};

}  // namespace eng
